#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace ks {

class Dataset;

struct ModelColumn
{
    QString field;
    QString header;
};

// A data source: shows a dataset in grids and follows its current row. Edits through the
// model go to the dataset and are posted at once when autoPost is on.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    DatasetModel(const QString &name, Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return m_ds; }
    // Without columns the model shows every field under its own name.
    void setColumns(const QList<ModelColumn> &columns);
    int columnOfField(const QString &field) const;
    QString fieldOfColumn(int column) const;
    void setAutoPost(bool on) { m_autoPost = on; }
    void setReadOnly(bool on) { m_readOnly = on; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Display text of a value as the grids show it.
    static QString displayText(const QVariant &v, bool amount);

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    int fieldIndex(int column) const;

    Dataset *m_ds;
    QList<ModelColumn> m_columns;
    int m_rows = 0;
    int m_cols = 0;
    bool m_autoPost = false;
    bool m_readOnly = false;
    bool m_resetting = false;
};

} // namespace ks
