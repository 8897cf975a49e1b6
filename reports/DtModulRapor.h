#pragma once

#include "reports/datasetreportsource.h"
#include "reports/report.h"

#include <QObject>
#include <optional>

namespace ks {

struct Session;

// The report component, its ten report datasets and the computed values templates ask for.
class TFrm_DataModule_Rapor : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule_Rapor(Session &ctx, QObject *parent = nullptr);
    ~TFrm_DataModule_Rapor() override;

    Report frxReport1;
    DatasetReportSource Fr_Senet_Tutar{QStringLiteral("Fr_Senet_Tutar")};
    DatasetReportSource Fr_R1{QStringLiteral("Fr_R1")};
    DatasetReportSource Fr_Senet_Borclu{QStringLiteral("Fr_Senet_Borclu")};
    DatasetReportSource Fr_Senet_Tahsilat{QStringLiteral("Fr_Senet_Tahsilat")};
    DatasetReportSource Fr_Senet_Ayar{QStringLiteral("Fr_Senet_Ayar")};
    DatasetReportSource Fr_Firma{QStringLiteral("Fr_Firma")};
    DatasetReportSource Fr_Vadesi_Gelen{QStringLiteral("Fr_Vadesi_Gelen")};
    DatasetReportSource Fr_Rapor{QStringLiteral("Fr_Rapor")};
    DatasetReportSource Fr_Rapor_Ust{QStringLiteral("Fr_Rapor_Ust")};
    DatasetReportSource Fr_Rapor_Alt{QStringLiteral("Fr_Rapor_Alt")};

    // The value callback: the seven names, without regard to letter case; nullopt otherwise.
    std::optional<QVariant> frxReport1GetValue(const QString &name) const;

    // Running a template: empty the engine, load the file when it exists, prepare.
    // The caller then previews, prints or exports.
    void loadTemplate(const QString &path);
    void showReport(QWidget *parent);

    Session &session() const { return m_ctx; }

    static QString sablonFolder(); // program folder + Rapor/Sablon
    static QString raporFolder();  // program folder + Rapor

private:
    Session &m_ctx;
};

} // namespace ks
