/*
 * Adapts a Dataset to the report engine's cursor: m_pos is the source's own row counter, moved
 * together with the dataset's current row by first and next, while eof and recordCount treat a
 * missing or closed dataset as empty.
 */
#include "reports/datasetreportsource.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/errors.h"

namespace ks {

void DatasetReportSource::bindTo(DatasetModel *source)
{
    bindTo(source ? source->dataset() : nullptr);
}

void DatasetReportSource::bindTo(Dataset *dataset)
{
    m_ds = dataset;
    // Starts at the dataset's current row; a negative recNo is clamped to 0.
    m_pos = dataset ? qMax(0, dataset->recNo()) : 0;
}

void DatasetReportSource::first()
{
    m_pos = 0;
    if (m_ds && m_ds->isActive())
        m_ds->moveTo(0);
}

void DatasetReportSource::next()
{
    ++m_pos;
    // Past the last row only m_pos advances, so eof turns true without moving the dataset.
    if (m_ds && m_pos < recordCount())
        m_ds->moveTo(m_pos);
}

bool DatasetReportSource::eof() const
{
    return m_pos >= recordCount();
}

int DatasetReportSource::recordCount() const
{
    return m_ds && m_ds->isActive() ? m_ds->recordCount() : 0;
}

bool DatasetReportSource::hasField(const QString &name) const
{
    return m_ds && m_ds->hasField(name);
}

QVariant DatasetReportSource::value(const QString &name) const
{
    // An unbound source throws with its name; a bound but closed or empty one gives an empty
    // QVariant.
    if (!m_ds)
        throw Error(QStringLiteral("%1 rapor veri kümesi bağlı değil.").arg(m_name));
    if (!m_ds->isActive() || m_ds->isEmpty())
        return {};
    return m_ds->value(name);
}

} // namespace ks
