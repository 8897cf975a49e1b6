/*
 * Holds rows in memory behind the ReportDataSource interface and looks up columns by
 * case-insensitive name. When a master is set, first() narrows the rows to those whose detail
 * column shows the same text as the master's current value of the master field. A key index,
 * rebuilt lazily, speeds up that lookup. Both addRow and setMaster invalidate the index.
 */
#include "reports/memorydatasource.h"

#include "reports/reportformat.h"

namespace ks {

MemoryDataSource::MemoryDataSource(const QStringList &fields)
{
    setFields(fields);
}

void MemoryDataSource::setFields(const QStringList &fields)
{
    m_fields = fields;
    m_index.clear();
    // Duplicate names differing only in case map to the later column.
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields.at(i).toLower(), i);
}

void MemoryDataSource::addRow(const QVariantList &values)
{
    QVariantList row = values;
    // Short rows are padded with null values so that at(column) stays in range; longer rows are
    // kept as given.
    while (row.size() < m_fields.size())
        row.append(QVariant());
    m_rows.push_back(row);
    m_byKey.clear();
}

void MemoryDataSource::clear()
{
    m_rows.clear();
    m_visible.clear();
    m_byKey.clear();
    m_pos = 0;
}

void MemoryDataSource::setMaster(const ReportDataSource *master, const QString &masterField,
                                 const QString &detailField)
{
    m_master = master;
    m_masterField = masterField;
    // An unknown detail field gives -1, and selectRows then leaves every row visible.
    m_detailColumn = m_index.value(detailField.toLower(), -1);
    m_byKey.clear();
}

void MemoryDataSource::setCurrentRow(int row)
{
    m_filtered = false;
    m_pos = row;
}

void MemoryDataSource::selectRows()
{
    m_filtered = false;
    if (!m_master || m_detailColumn < 0)
        return;
    // An index by key keeps a long master-detail run linear.
    if (m_byKey.isEmpty()) {
        for (int i = 0; i < int(m_rows.size()); ++i)
            m_byKey[fmt::displayText(m_rows[i].at(m_detailColumn))].push_back(i);
    }
    // Keys are compared by display text, so values of different types that print alike match each
    // other.
    const QString key = fmt::displayText(m_master->value(m_masterField));
    m_visible = m_byKey.value(key);
    m_filtered = true;
}

void MemoryDataSource::first()
{
    selectRows();
    m_pos = 0;
}

void MemoryDataSource::next()
{
    if (!eof())
        ++m_pos;
}

bool MemoryDataSource::eof() const
{
    return m_pos >= recordCount();
}

int MemoryDataSource::recordCount() const
{
    return m_filtered ? int(m_visible.size()) : int(m_rows.size());
}

bool MemoryDataSource::hasField(const QString &name) const
{
    return m_index.contains(name.toLower());
}

QVariant MemoryDataSource::value(const QString &name) const
{
    const int column = m_index.value(name.toLower(), -1);
    if (column < 0 || m_pos < 0 || eof())
        return QVariant();
    const int row = m_filtered ? m_visible[m_pos] : m_pos;
    return m_rows[row].at(column);
}

} // namespace ks
