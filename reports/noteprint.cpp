/*
 * Lists the available note print layouts and prepares a report module to print one of them.
 * prepareNotePrint looks up a layout by code and resolves its template file in the template
 * folder. It then refreshes and reopens the note tables, binds every report dataset and loads the
 * template, in that order. printNotes adds a check that marked notes exist before showing the
 * report.
 */
#include "reports/noteprint.h"

#include "data/DataModul.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "reports/DtModulRapor.h"

namespace ks {

const QString kNoNoteMarked =
    QStringLiteral("Yazdırılacak senet bulunamadı. Önce yazdırılacak senetleri işaretleyiniz.");

const std::vector<NoteLayout> &noteLayouts()
{
    // Built once on first use and never changed afterwards, so pointers returned by noteLayout
    // stay valid for the life of the program. Rows are stored in table order, not in code order.
    static const std::vector<NoteLayout> list = [] {
        struct Row
        {
            int code;
            const char *caption, *object, *file;
            bool foreign;
            int group;
        };
        const Row rows[] = {
            {1, "Senet A4", "dxBarButton11", "Senet_A4.fr3", false, 0},
            {2, "Senet A4 Resimli", "dxBarButton47", "Senet_A4_Resimli.fr3", false, 0},
            {3, "Senet A4 Üçlü", "dxBarButton18", "Senet_A4_3lu.fr3", false, 0},
            {4, "Senet A4 Üçlü Resimli", "dxBarButton19", "Senet_A4_3lu_Resimli.fr3", false, 0},
            {kForeignA4, "Senet A4 (Döviz)", "dxBarButton38", "Senet_Doviz_A4.fr3", true, 0},
            {5, "Senet A4 Resimli (Döviz)", "dxBarButton48", "Senet_Doviz_A4_Resimli.fr3", true, 0},
            {6, "Senet A5", "dxBarButton45", "Senet_A5.fr3", false, 1},
            {7, "Senet A5 Resimli", "dxBarButton49", "Senet_A5_Resimli.fr3", false, 1},
            {8, "Senet A5 (Döviz)", "dxBarButton46", "Senet_Doviz_A5.fr3", true, 1},
            {9, "Senet A5  Resimli (Döviz)", "dxBarButton50", "Senet_Doviz_A5_Resimli.fr3", true,
             1},
            {10, "Senet Sürekli Form", "dxBarButton51", "Senet_SurekliForm.fr3", false, 2},
            {11, "Senet Sürekli Form (Döviz)", "dxBarButton52", "Senet_SurekliForm_Doviz.fr3", true,
             2},
            {12, "Senet Matbu", "dxBarButton37", "Senet_Matbu.fr3", false, 3},
            {13, "Senet Matbu (Döviz)", "dxBarButton10", "Senet_Matbu_Doviz.fr3", true, 3},
            {14, "Şablon-1", "dxBarButton21", "Sablon1.fr3", false, 4},
            {15, "Şablon-2", "dxBarButton22", "Sablon2.fr3", false, 4},
            {16, "Şablon-3", "dxBarButton23", "Sablon3.fr3", false, 4},
            {17, "Şablon-4", "dxBarButton24", "Sablon4.fr3", false, 4},
            {18, "Şablon-5", "dxBarButton25", "Sablon5.fr3", false, 4},
            {20, "Sözleşme ve Tekli Senet", "dxBarButton28", "Sozlesme2.fr3", false, 5},
            {19, "Muacceliyet ve Gecikme Faizi Sözleşmesi", "dxBarButton27", "Sozlesme1.fr3", false,
             5},
        };
        std::vector<NoteLayout> out;
        for (const Row &r : rows)
            out.push_back({r.code, QString::fromUtf8(r.caption), QString::fromLatin1(r.object),
                           QString::fromLatin1(r.file), r.foreign, r.group});
        return out;
    }();
    return list;
}

// Linear search by code that returns the first match; an unknown code gives null.
const NoteLayout *noteLayout(int code)
{
    for (const NoteLayout &l : noteLayouts())
        if (l.code == code)
            return &l;
    return nullptr;
}

void prepareNotePrintWithTemplate(TFrm_DataModule_Rapor &rapor, const QString &templatePath)
{
    Session &ctx = rapor.session();
    TFrm_DataModule *dm = ctx.data;
    TFrm_DataModule_Rapor *r = &rapor;
    // Re-read the note file's notes, then its collections.
    dm->Tbl_Senet_Tutar->fullRefresh();
    dm->Tbl_Senet_Tahsilat->fullRefresh();
    // The marked notes and their count and total, as the flags are now. The foreign A4
    // layout re-reads the count too: a note whose figures disagree with its words is worthless.
    dm->Tbl_Rapor->close();
    dm->Tbl_Rapor->open();
    dm->Tbl_TRapor->close();
    dm->Tbl_TRapor->open();
    r->Fr_Senet_Tutar.bindTo(dm->Ds_Rapor);
    r->Fr_R1.bindTo(dm->Ds_TRapor);
    r->Fr_Senet_Ayar.bindTo(dm->Ds_Senet_Ayar);
    r->Fr_Senet_Borclu.bindTo(dm->Ds_Senet_Borclu);
    r->Fr_Senet_Tahsilat.bindTo(dm->Ds_Senet_Tahsilat);
    r->Fr_Vadesi_Gelen.bindTo(dm->Ds_Vadesi_Gelen);
    r->Fr_Firma.bindTo(ctx.firma->Ds_Firmalar);
    // Every dataset is bound before the template is loaded, so the template's dataset references
    // can find their sources.
    r->loadTemplate(templatePath);
}

void prepareNotePrint(TFrm_DataModule_Rapor &rapor, int code)
{
    const NoteLayout *layout = noteLayout(code);
    // An unknown code throws instead of falling back to a default layout.
    if (!layout)
        throw Error(QStringLiteral("Bilinmeyen senet düzeni: %1").arg(code));
    // The file name is matched against the template folder without regard to letter case.
    prepareNotePrintWithTemplate(
        rapor, resolveCaseInsensitive(TFrm_DataModule_Rapor::sablonFolder(), layout->fileName));
}

void printNotes(TFrm_DataModule_Rapor &rapor, int code, QWidget *parent)
{
    prepareNotePrint(rapor, code);
    // The marked notes were just re-read: none, and a preview would show a blank page.
    if (rapor.session().data->Tbl_Rapor->isEmpty()) {
        servicesOf(parent).messages().warn(parent, kNoNoteMarked, QStringLiteral("Uyarı"));
        return;
    }
    rapor.showReport(parent);
}

} // namespace ks
