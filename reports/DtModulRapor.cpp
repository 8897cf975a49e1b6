/*
 * Registers ten named dataset sources with the report engine and answers the engine's value
 * callback with amounts in words and a balance, all read from the session's data module. The data
 * module is looked up on every callback, so each value reflects the tables' current row and
 * contents at the moment the engine asks. A template is loaded with loadTemplate; showReport then
 * stamps the print date from the window's clock, prepares the report and opens the preview. The
 * two folder helpers build paths under the program folder.
 */
#include "reports/DtModulRapor.h"
#include "platform/services.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/session.h"
#include "platform/paths.h"
#include "reports/amountwords.h"

namespace ks {

namespace {

// The current row's amount of a dataset; a closed or empty dataset has none.
std::optional<double> currentAmount(Dataset *ds, const QString &field)
{
    // A null, closed or empty dataset gives no amount, and words() then reads it as 0.
    if (!ds || !ds->isActive() || ds->isEmpty())
        return std::nullopt;
    const QVariant v = ds->value(field);
    // An invalid QVariant from the current row also gives no amount rather than a converted 0.
    if (!v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// Sums the TUTAR column over every record in whole cents, so the balance difference stays exact;
// for example 10.10 and 20.20 add up as 1010 + 2020 = 3030 cents. A null or closed dataset sums to
// 0, and a row whose centsAt is empty adds 0.
qint64 totalCents(Dataset *ds)
{
    if (!ds || !ds->isActive())
        return 0;
    const int col = ds->fieldIndex(QStringLiteral("TUTAR"));
    qint64 sum = 0;
    for (int r = 0; r < ds->recordCount(); ++r)
        sum += ds->centsAt(r, col).value_or(0);
    return sum;
}

} // namespace

TFrm_DataModule_Rapor::TFrm_DataModule_Rapor(Session &ctx, QObject *parent)
    : QObject(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Frm_DataModule_Rapor"));
    // Each source is bound under its own name, which is the name templates use to reach it.
    for (DatasetReportSource *s :
         {&Fr_Senet_Tutar, &Fr_R1, &Fr_Senet_Borclu, &Fr_Senet_Tahsilat, &Fr_Senet_Ayar, &Fr_Firma,
          &Fr_Vadesi_Gelen, &Fr_Rapor, &Fr_Rapor_Ust, &Fr_Rapor_Alt})
        frxReport1.bind(s->name(), s);
    // frxReport1 is a member, so the callback capturing this is destroyed together with the object
    // it points to.
    frxReport1.setValueCallback([this](const QString &name) { return frxReport1GetValue(name); });
}

TFrm_DataModule_Rapor::~TFrm_DataModule_Rapor() = default;

std::optional<QVariant> TFrm_DataModule_Rapor::frxReport1GetValue(const QString &name) const
{
    TFrm_DataModule *dm = m_ctx.data;
    if (!dm)
        return std::nullopt;
    // Lower-cased once, so "Senet_Yazi" and "SENET_YAZI" both match the checks below.
    const QString key = name.toLower();
    auto words = [](std::optional<double> amount, bool foreign) -> std::optional<QVariant> {
        // A closed query or a null total reads as 0, as the report component does.
        const double x = amount.value_or(0.0);
        return QVariant(foreign ? amountInWordsForeign(x) : amountInWordsNational(x));
    };
    const QString tutar = QStringLiteral("TUTAR");
    if (key == QLatin1String("senet_yazi"))
        return words(currentAmount(dm->Tbl_Rapor, tutar), false);
    if (key == QLatin1String("senet_yazi_doviz"))
        return words(currentAmount(dm->Tbl_Rapor, tutar), true);
    if (key == QLatin1String("tahsilat_yazi"))
        return words(currentAmount(dm->Tbl_Senet_Tahsilat, tutar), false);
    if (key == QLatin1String("tahsilat_yazi_doviz"))
        return words(currentAmount(dm->Tbl_Senet_Tahsilat, tutar), true);
    if (key == QLatin1String("tsenet_yazi"))
        return words(currentAmount(dm->Tbl_TRapor, QStringLiteral("TOPLAM")), false);
    if (key == QLatin1String("tsenet_yazi_doviz"))
        return words(currentAmount(dm->Tbl_TRapor, QStringLiteral("TOPLAM")), true);
    if (key == QLatin1String("ihtarname_bakiye")) {
        // Notes total minus collections total, both in cents; for example 150000 − 45050 = 104950
        // cents, returned as 1049.50.
        const qint64 cents = totalCents(dm->Tbl_Senet_Tutar) - totalCents(dm->Tbl_Senet_Tahsilat);
        return QVariant(double(cents) / 100.0);
    }
    // Any other name gives nullopt.
    return std::nullopt;
}

void TFrm_DataModule_Rapor::loadTemplate(const QString &path)
{
    frxReport1.load(path);
}

void TFrm_DataModule_Rapor::showReport(QWidget *parent)
{
    // The print date ([Date]) comes from the window's clock.
    frxReport1.setCurrentDateTime(servicesOf(parent).clock().now());
    {
        // Only preparation runs inside this scope; it ends before the preview opens.
        BusyScope busy(parent);
        frxReport1.prepare();
    }
    frxReport1.showPreview(parent);
}

QString TFrm_DataModule_Rapor::sablonFolder()
{
    return joinPath(programDir(), QStringLiteral("Rapor"), QStringLiteral("Sablon"));
}

QString TFrm_DataModule_Rapor::raporFolder()
{
    return joinPath(programDir(), QStringLiteral("Rapor"));
}

} // namespace ks
