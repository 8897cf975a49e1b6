#pragma once

#include "data/dataset.h"
#include "reports/reportdatasource.h"

#include <QPointer>

namespace ks {

class DatasetModel;

// A report dataset (Fr_…): walks the dataset of the data source it is bound to, so the
// dataset's current row is the row being printed, as the value callback expects.
class DatasetReportSource : public ReportDataSource
{
public:
    explicit DatasetReportSource(const QString &name) : m_name(name) {}
    const QString &name() const { return m_name; }

    void bindTo(DatasetModel *source);
    void bindTo(Dataset *dataset);
    Dataset *dataset() const { return m_ds; }

    void first() override;
    void next() override;
    bool eof() const override;
    int recordCount() const override;
    bool hasField(const QString &name) const override;
    QVariant value(const QString &name) const override;

private:
    QString m_name;
    QPointer<Dataset> m_ds;
    int m_pos = 0;
};

} // namespace ks
