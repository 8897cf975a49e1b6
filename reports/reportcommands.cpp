/*
 * Defines the report menu (command, caption, menu object name, template file) and runs each
 * report. The prepare functions open or re-read the datasets, bind the report datasets and load
 * the template. The print functions also show the report. The daily report and the balance list
 * use the shared Tbl_Rapor1 and Tbl_Rapor2 queries, which a CloseQueries guard closes after the
 * preview or when a step throws. Note-file reports first re-read the note amounts and collections.
 */
#include "reports/reportcommands.h"

#include "data/DataModul.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "reports/DtModulRapor.h"
#include "reports/Rapor_Filtre.h"

#include <QStringList>

namespace ks {

namespace {

// The due tab of the main window's list area.

void reReadNotesAndCollections(TFrm_DataModule *dm)
{
    // Both tables are fully refreshed, so changes made since they were opened appear in the
    // report.
    dm->Tbl_Senet_Tutar->fullRefresh();
    dm->Tbl_Senet_Tahsilat->fullRefresh();
}

// The binding of every note-file report and of the due-notes list.
void bindStandard(TFrm_DataModule_Rapor &rapor)
{
    // Binds six report datasets. Fr_Firma goes to the company module's company list, not to the
    // data module. Callers that need other data rebind after this call, as the foreign receipt
    // does.
    Session &ctx = rapor.session();
    TFrm_DataModule *dm = ctx.data;
    TFrm_DataModule_Rapor *r = &rapor;
    r->Fr_Senet_Tutar.bindTo(dm->Ds_Senet_Tutar);
    r->Fr_Senet_Ayar.bindTo(dm->Ds_Senet_Ayar);
    r->Fr_Senet_Borclu.bindTo(dm->Ds_Senet_Borclu);
    r->Fr_Senet_Tahsilat.bindTo(dm->Ds_Senet_Tahsilat);
    r->Fr_Vadesi_Gelen.bindTo(dm->Ds_Vadesi_Gelen);
    r->Fr_Firma.bindTo(ctx.firma->Ds_Firmalar);
}

// Joins UTF-8 parts with newlines, so {"select ", "from t"} becomes "select \nfrom t" and the SQL
// keeps its lines as written.
QString lines(std::initializer_list<const char *> parts)
{
    QStringList out;
    for (const char *p : parts)
        out.append(QString::fromUtf8(p));
    return out.join(u'\n');
}

// Dates go in as parameters; an empty row is a null that no row matches.
void openBetween(Dataset *ds, const QString &sql, const QDate &from, const QDate &to)
{
    // The query is closed before its SQL and parameters change, then opened again so the new
    // values take effect.
    ds->close();
    ds->setSelectSql(sql);
    ds->setParameter(QStringLiteral("TARIH1"), from.isValid() ? QVariant(from) : QVariant());
    ds->setParameter(QStringLiteral("TARIH2"), to.isValid() ? QVariant(to) : QVariant());
    ds->open();
}

// Closes the report queries when the preview has been closed, or when a step failed.
struct CloseQueries
{
    Session &ctx;
    bool both;
    // Runs both on normal return and while an exception unwinds. Exceptions are swallowed here
    // because a throw from a destructor during unwinding would terminate the program.
    ~CloseQueries()
    {
        try {
            ctx.data->Tbl_Rapor1->close();
            if (both)
                ctx.data->Tbl_Rapor2->close();
        } catch (...) {
            // Closing only drops fetched rows; nothing to report from a destructor.
        }
    }
};

} // namespace

const std::vector<ReportMenuItem> &reportMenuItems()
{
    // The static local is built once, on first use; initialisation of a function-local static is
    // thread-safe in C++11. The menu order is the order of the rows.
    static const std::vector<ReportMenuItem> items = [] {
        struct Row
        {
            ReportCommand command;
            const char *caption, *object, *file;
        };
        const Row rows[] = {
            {ReportCommand::CollectionReceipt, "Tahsilat Makbuzu", "dxBarButton41",
             "Tahsilat_Makbuzu.fr3"},
            {ReportCommand::CollectionReceiptForeign, "Tahsilat Makbuzu (Döviz)", "dxBarButton39",
             "Tahsilat_Makbuzu_Doviz.fr3"},
            {ReportCommand::CollectionAnalysis, "Tahsilat Analiz Raporu", "dxBarButton53",
             "Tahsilat_Analiz.fr3"},
            {ReportCommand::PaymentPlan, "Ödeme Planı", "dxBarButton40", "Odeme_Plani.fr3"},
            {ReportCommand::WarningLetter, "İhtarname", "dxBarButton54", "ihtarname.fr3"},
            {ReportCommand::Envelope, "Zarf Yazdır", "dxBarButton55", "Zarf.fr3"},
            {ReportCommand::DueNotes, "Vadesi Gelenler Senetler", "dxBarButton44",
             "Vadesi_Gelenler.fr3"},
            {ReportCommand::DailyReport, "Günlük Rapor", "dxBarButton57", "Gunluk_Rapor.fr3"},
            {ReportCommand::BalanceList, "Bakiye Listesi", "dxBarButton69", "Bakiye_Listesi.fr3"},
        };
        std::vector<ReportMenuItem> out;
        for (const Row &r : rows)
            out.push_back({r.command, QString::fromUtf8(r.caption), QString::fromLatin1(r.object),
                           QString::fromLatin1(r.file)});
        return out;
    }();
    return items;
}

const ReportMenuItem &reportMenuItem(ReportCommand command)
{
    // Linear search in menu order; a command with no row throws.
    for (const ReportMenuItem &i : reportMenuItems())
        if (i.command == command)
            return i;
    throw Error(QStringLiteral("Bilinmeyen rapor."));
}

QString reportTemplatePath(ReportCommand command)
{
    // The file is resolved without regard to case in the report folder, so "ihtarname.fr3" is
    // found whatever its on-disk casing.
    return resolveCaseInsensitive(TFrm_DataModule_Rapor::raporFolder(),
                                  reportMenuItem(command).fileName);
}

void prepareNoteFileReport(TFrm_DataModule_Rapor &rapor, ReportCommand command)
{
    Session &ctx = rapor.session();
    // Only these six commands belong to a note file. Due notes, the daily report and the balance
    // list throw here.
    switch (command) {
    case ReportCommand::CollectionReceipt:
    case ReportCommand::CollectionReceiptForeign:
    case ReportCommand::CollectionAnalysis:
    case ReportCommand::PaymentPlan:
    case ReportCommand::WarningLetter:
    case ReportCommand::Envelope:
        break;
    default:
        throw Error(QStringLiteral("Bu rapor senet dosyasına ait değil."));
    }
    TFrm_DataModule *dm = ctx.data;
    const QString path = reportTemplatePath(command);
    reReadNotesAndCollections(dm);
    bindStandard(rapor);
    if (command == ReportCommand::CollectionReceiptForeign) {
        // Only the notes marked for printing, as the flags are now.
        dm->Tbl_Rapor->close();
        dm->Tbl_Rapor->open();
        rapor.Fr_Senet_Tutar.bindTo(dm->Ds_Rapor);
    }
    rapor.loadTemplate(path);
}

void prepareDueNotesReport(TFrm_DataModule_Rapor &rapor)
{
    // Prints exactly what the due list holds now (the caller shows the due tab first).
    bindStandard(rapor);
    rapor.loadTemplate(reportTemplatePath(ReportCommand::DueNotes));
}

void prepareBalanceList(TFrm_DataModule_Rapor &rapor)
{
    Session &ctx = rapor.session();
    Dataset *q = ctx.data->Tbl_Rapor1;
    // Totals come from correlated subqueries. coalesce makes a debtor with no notes or collections
    // give 0 rather than null, so Tbakiye is defined: notes of 1000 with 400 collected give 600.
    // The query stays open for the preview; printBalanceList closes it.
    q->close();
    q->setSelectSql(lines({
        "select  ",
        " id,   ",
        " BORCLU,",
        " kefil,   ",
        " telefon_1,   ",
        " ozel_kod, ",
        " (select coalesce(sum( T2.tutar ),0) from senet_tutar T2 where T2.SENET_BORCLU_ID = "
        "T1.id) AS TSENET,  ",
        " (select coalesce(sum( T2.tutar ),0) from senet_tahsilat T2 where T2.SENET_BORCLU_ID = "
        "T1.id) AS TTAHSILAT,  ",
        " ((select coalesce(sum( T2.tutar ),0) from senet_tutar T2 where T2.SENET_BORCLU_ID = "
        "T1.id) -   ",
        " (select coalesce(sum( T2.tutar ),0) from senet_tahsilat T2 where T2.SENET_BORCLU_ID = "
        "T1.id)) as Tbakiye  ",
        "from   ",
        " senet_borclu T1    ",
        " order by id ",
    }));
    q->open();
    rapor.Fr_Rapor.bindTo(ctx.data->Ds_Rapor1);
    rapor.loadTemplate(reportTemplatePath(ReportCommand::BalanceList));
}

void prepareDailyReport(TFrm_DataModule_Rapor &rapor, const QDate &from, const QDate &to)
{
    Session &ctx = rapor.session();
    TFrm_DataModule *dm = ctx.data;
    // Tbl_Rapor1 gets the note amounts recorded (KAYIT_TARIHI) within the range and Tbl_Rapor2 the
    // collections dated (TARIH) within it, both ends included. The left outer join keeps rows that
    // have no debtor.
    openBetween(
        dm->Tbl_Rapor1,
        lines({"select ", "    senet_borclu.borclu, ", "    senet_borclu.tc_no, ",
               "    senet_borclu.telefon_1, ", "    senet_tutar.*  ", "from senet_tutar ",
               "   left outer join senet_borclu on (senet_tutar.senet_borclu_id = senet_borclu.id)",
               "   where (senet_tutar.KAYIT_TARIHI >=:TARIH1 and senet_tutar.KAYIT_TARIHI "
               "<=:TARIH2) ",
               "   ORDER BY senet_borclu.borclu,SENET_TUTAR.VADE_TARIHI"}),
        from, to);
    openBetween(
        dm->Tbl_Rapor2,
        lines({"select ", "    senet_borclu.borclu,", "    senet_borclu.tc_no, ",
               "    senet_borclu.telefon_1,", "    senet_tahsilat.*", "from senet_tahsilat ",
               "    left outer join senet_borclu on (senet_tahsilat.senet_borclu_id = "
               "senet_borclu.id) ",
               "   where (senet_tahsilat.TARIH >=:TARIH1 and senet_tahsilat.TARIH <=:TARIH2) ",
               "   ORDER BY senet_borclu.borclu, senet_tahsilat.TARIH"}),
        from, to);
    // Fr_Rapor_Ust gets the amounts and Fr_Rapor_Alt the collections.
    rapor.Fr_Rapor_Ust.bindTo(dm->Ds_Rapor1);
    rapor.Fr_Rapor_Alt.bindTo(dm->Ds_Rapor2);
    rapor.loadTemplate(reportTemplatePath(ReportCommand::DailyReport));
}

void closeReportQueries(TFrm_DataModule_Rapor &rapor)
{
    Session &ctx = rapor.session();
    // Closes both queries whichever report opened them.
    ctx.data->Tbl_Rapor1->close();
    ctx.data->Tbl_Rapor2->close();
}

void printNoteFileReport(TFrm_DataModule_Rapor &rapor, ReportCommand command, QWidget *parent)
{
    prepareNoteFileReport(rapor, command);
    rapor.showReport(parent);
}

void printCollectionReceipt(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    printNoteFileReport(rapor, ReportCommand::CollectionReceipt, parent);
}

void printCollectionReceiptForeign(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    printNoteFileReport(rapor, ReportCommand::CollectionReceiptForeign, parent);
}

void printCollectionAnalysis(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    printNoteFileReport(rapor, ReportCommand::CollectionAnalysis, parent);
}

void printPaymentPlan(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    printNoteFileReport(rapor, ReportCommand::PaymentPlan, parent);
}

void printWarningLetter(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    printNoteFileReport(rapor, ReportCommand::WarningLetter, parent);
}

void printEnvelope(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    printNoteFileReport(rapor, ReportCommand::Envelope, parent);
}

void printDueNotes(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    prepareDueNotesReport(rapor);
    rapor.showReport(parent);
}

void printDailyReport(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    // Runs the filter window modally and returns when it closes.
    TFrm_Rapor_Filtre window(rapor, parent);
    window.exec();
}

void printDailyReportFor(TFrm_DataModule_Rapor &rapor, const QDate &from, const QDate &to,
                         QWidget *parent)
{
    Session &ctx = rapor.session();
    // The guard is declared before preparing, so both queries close even when prepare or the
    // preview throws.
    CloseQueries closeAfter{ctx, true};
    prepareDailyReport(rapor, from, to);
    rapor.showReport(parent);
}

void printBalanceList(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    Session &ctx = rapor.session();
    // false: the balance list uses only Tbl_Rapor1.
    CloseQueries closeAfter{ctx, false};
    prepareBalanceList(rapor);
    rapor.showReport(parent);
}

} // namespace ks
