#pragma once

#include "data/datasetmodel.h"

#include <QColor>
#include <QDate>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <optional>

namespace ks {

// How a grid column shows and edits its field.
enum class ColumnKind {
    Text,      // plain text
    Date,      // masked date edit, shown day.month.year
    Amount,    // currency edit, ",0.00 ;-,0.00 ", right-aligned
    Memo,      // memo in a drop-down box
    CheckFlag, // check box over a flag text: "True" ticked, anything else clear
    PaidIcon,  // 0/1 shown as one of two icons, not editable, not focusable
    RowIcon,   // the same small icon on every row, no field
    ValueList, // values shown through a list of texts
};

enum class Band { Left, Middle, Right };

struct GridColumn
{
    QString name = {};    // component name of the column
    QString caption = {}; // header text
    QString field = {};   // empty for an icon-only column
    ColumnKind kind = ColumnKind::Text;
    int width = 80;
    Band band = Band::Middle;
    bool hidden = false;
    bool readOnly = false;
    bool filterable = true;
    bool bold = false;
    QColor textColor = {};
    QIcon icon = {};                          // RowIcon
    QList<QPair<QVariant, QString>> values{}; // ValueList
};

// One grid's view of a dataset: the columns of the grid with their kinds, on top of the
// dataset model. Cell edits go to the dataset and are posted at once; an unchanged value
// writes nothing.
class GridModel : public DatasetModel
{
    Q_OBJECT
public:
    GridModel(const QString &name, Dataset *dataset, QObject *parent = nullptr);

    void setGridColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &gridColumns() const { return m_columns; }
    const GridColumn &gridColumn(int column) const { return m_columns[column]; }
    int columnNamed(const QString &name) const;
    // The amount of a cell in whole kuruş; nullopt for an empty cell.
    std::optional<qint64> centsAt(int row, int column) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // A cell value was changed by the user and posted.
    void cellEdited(int row, const QString &field);

private:
    QList<GridColumn> m_columns;
};

// Matching of one filter-row condition: a text with '%' (any run) or '_' (any one
// character) is a pattern in the manner of SQL LIKE, anything else must equal the value.
bool filterMatches(const QString &condition, const QString &value, bool caseSensitive);

// The text a column shows for a stored value (dates as day.month.year, value lists through
// their texts); filter conditions compare against it.
QString columnText(const GridColumn &column, const QVariant &value);

// One condition of a grid's filter on a column.
struct FilterTerm
{
    enum class Op { Match, Range, Equals };
    int column = -1;
    Op op = Op::Match;
    QString text = {};   // Match: the filter row's text (pattern or equality)
    QDate from = {};     // Range: from (included) ...
    QDate until = {};    // ... until (excluded)
    QVariant value = {}; // Equals: the stored value
};

// Sorting and the filter of a grid. The filter row gives one text condition per column;
// commands may add range and equality conditions; all of them must hold. Normally the
// conditions narrow only what the grid shows; with setFiltersDataset(true) they become the
// dataset's own row filter, so everything that reads the dataset sees the same rows.
class GridProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit GridProxy(QObject *parent = nullptr);
    ~GridProxy() override;
    // The filter row's condition of a column; replaces every condition on that column.
    void setCondition(int sourceColumn, const QString &text);
    QString condition(int sourceColumn) const;
    void addRange(int sourceColumn, const QDate &from, const QDate &until);
    void addEquals(int sourceColumn, const QVariant &value);
    void clearConditions();
    bool hasConditions() const { return !m_terms.isEmpty(); }
    const QList<FilterTerm> &conditions() const { return m_terms; }
    void setCaseSensitive(bool on) { m_caseSensitive = on; }
    void setFiltersDataset(bool on);
    bool filtersDataset() const { return m_onDataset; }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void apply();
    void dropDatasetFilter();

    QList<FilterTerm> m_terms;
    bool m_caseSensitive = false;
    bool m_onDataset = false;
    QPointer<Dataset> m_filtered; // the dataset carrying our row filter
};

} // namespace ks
