#pragma once

#include "reports/reportdatasource.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace ks {

// Rows held in memory, for reports fed from computed data and for tests.
// A detail source can follow a master: on first() it shows only the rows
// whose detail field equals the master's current value of the master field.
class MemoryDataSource : public ReportDataSource
{
public:
    explicit MemoryDataSource(const QStringList &fields = {});

    void setFields(const QStringList &fields);
    void addRow(const QVariantList &values);
    void clear();
    void setMaster(const ReportDataSource *master, const QString &masterField,
                   const QString &detailField);
    // Positions on a row without going through first()/next(), like a
    // dataset left on its current record.
    void setCurrentRow(int row);

    void first() override;
    void next() override;
    bool eof() const override;
    int recordCount() const override;
    bool hasField(const QString &name) const override;
    QVariant value(const QString &name) const override;

private:
    void selectRows();

    QStringList m_fields;
    QHash<QString, int> m_index; // lower-case name -> column
    std::vector<QVariantList> m_rows;
    std::vector<int> m_visible; // rows shown under the master's current row
    bool m_filtered = false;
    int m_pos = 0;

    const ReportDataSource *m_master = nullptr;
    QString m_masterField;
    int m_detailColumn = -1;
    QHash<QString, std::vector<int>> m_byKey;
};

} // namespace ks
