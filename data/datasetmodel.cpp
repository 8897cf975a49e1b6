/*
 * Adapts a Dataset to Qt's table model by caching the row and column counts in m_rows and m_cols,
 * updating them from the dataset's signals, and reading every cell straight from the dataset by
 * visible row. Columns either mirror the dataset's fields one to one or follow a configured list
 * of field and header pairs, which is mapped to field indexes by name on each access. An edit
 * through setData makes the row current, puts the dataset into edit, sets the value and posts it
 * only when autoPost is on. A model reset is begun on aboutToReset and ended on rowsReset, and
 * m_resetting keeps the two calls paired.
 */
#include "data/datasetmodel.h"

#include "data/dataset.h"

#include <QDate>
#include <QLocale>

namespace ks {

DatasetModel::DatasetModel(const QString &name, Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent), m_ds(dataset)
{
    setObjectName(name);
    // aboutToReset may fire more than once before rowsReset arrives, so m_resetting makes
    // beginResetModel run only once per reset.
    connect(m_ds, &Dataset::aboutToReset, this, [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    // If rowsReset comes without a preceding aboutToReset, the reset is begun here so
    // endResetModel always has a matching begin; the counts are re-read between the two so views
    // see the new shape only when the reset ends.
    connect(m_ds, &Dataset::rowsReset, this, [this] {
        if (!m_resetting)
            beginResetModel();
        m_rows = m_ds->recordCount();
        m_cols = m_columns.isEmpty() ? int(m_ds->columns().size()) : int(m_columns.size());
        m_resetting = false;
        endResetModel();
    });
    // rowInserted is emitted once the row is in place, so recordCount already includes it when it
    // is cached inside the begin/end pair.
    connect(m_ds, &Dataset::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        m_rows = m_ds->recordCount();
        endInsertRows();
    });
    connect(m_ds, &Dataset::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        m_rows = m_ds->recordCount();
        endRemoveRows();
    });
    connect(m_ds, &Dataset::rowChanged, this, [this](int row) {
        // A row outside the cached count, or a model with no columns, would make index(row, m_cols
        // - 1) invalid, so no change is reported for them.
        if (row >= 0 && row < m_rows && m_cols > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, m_cols - 1));
    });
    // scrolled carries no row, so the current visible index is read from recNo, which is -1 when
    // there is no current row.
    connect(m_ds, &Dataset::scrolled, this, [this] { Q_EMIT currentRowChanged(m_ds->recNo()); });
    // No column list exists yet, so the first counts follow the dataset's own fields.
    m_rows = m_ds->recordCount();
    m_cols = int(m_ds->columns().size());
}

void DatasetModel::setColumns(const QList<ModelColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_cols = m_columns.isEmpty() ? int(m_ds->columns().size()) : int(m_columns.size());
    endResetModel();
}

int DatasetModel::columnOfField(const QString &field) const
{
    if (m_columns.isEmpty())
        return m_ds->fieldIndex(field);
    // The match ignores case, and when a field is listed twice the first column wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString DatasetModel::fieldOfColumn(int column) const
{
    if (m_columns.isEmpty()) {
        const auto &cols = m_ds->columns();
        return column >= 0 && column < int(cols.size()) ? cols[size_t(column)].name : QString();
    }
    // QList::value returns an empty entry for an out-of-range column, so the result is an empty
    // name.
    return m_columns.value(column).field;
}

int DatasetModel::fieldIndex(int column) const
{
    // With a column list the field is looked up by name, giving -1 when the dataset lacks it; the
    // column must be within the list, which callers check against m_cols first.
    return m_columns.isEmpty() ? column : m_ds->fieldIndex(m_columns[column].field);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

// Dates show as dd.MM.yyyy and doubles in Turkish notation: an amount is fixed at two decimals,
// e.g. 1234.5 gives "1.234,50", while other doubles keep up to 15 significant digits; byte arrays
// and invalid values show nothing.
QString DatasetModel::displayText(const QVariant &v, bool amount)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double:
        return amount ? tr.toString(v.toDouble(), 'f', 2) : tr.toString(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return {};
    default:
        return v.toString();
    }
}

QVariant DatasetModel::data(const QModelIndex &idx, int role) const
{
    // Bounds come from the cached counts, not from the dataset's live count, so the model stays
    // consistent with what it last reported to views.
    if (!idx.isValid() || idx.row() >= m_rows || idx.column() >= m_cols)
        return {};
    const int f = fieldIndex(idx.column());
    if (f < 0)
        return {};
    const auto &col = m_ds->columns()[size_t(f)];
    switch (role) {
    case Qt::DisplayRole:
        // Only Scaled columns are formatted as amounts.
        return displayText(m_ds->valueAt(idx.row(), f), col.kind == fb::Column::Kind::Scaled);
    case Qt::EditRole:
        return m_ds->valueAt(idx.row(), f);
    case Qt::TextAlignmentRole:
        if (col.kind == fb::Column::Kind::Scaled || col.kind == fb::Column::Kind::Double ||
            col.kind == fb::Column::Kind::Integer || col.kind == fb::Column::Kind::BigInt)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return section + 1;
    if (m_columns.isEmpty())
        return fieldOfColumn(section);
    return m_columns.value(section).header;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &idx) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(idx);
    if (idx.isValid() && !m_readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !idx.isValid() || m_readOnly)
        return false;
    const int f = fieldIndex(idx.column());
    if (f < 0)
        return false;
    // The order matters: edit and setValue act on the current row, so the row is made current
    // first. Without autoPost the dataset stays in Edit until something posts or cancels.
    m_ds->moveTo(idx.row());
    m_ds->edit();
    m_ds->setValue(f, value);
    if (m_autoPost)
        m_ds->post();
    return true;
}

} // namespace ks
