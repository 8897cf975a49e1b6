#pragma once

#include "widgets/gridmodel.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QKeyEvent;
class QMenu;
class QTableView;

namespace ks {

class Dataset;
class FooterBar;
class FilterRow;

// A grid over a dataset: columns of GridModel kinds with their editors, sorting, an optional
// filter row, a footer with summaries, and the grid's focused row kept on the dataset's
// current row both ways. Editing grids post each changed cell at once; lists are read-only
// with whole-row selection.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    enum class Summary { Count, Sum };

    // `viewName` names the table view (the grid's view component).
    DataGrid(const QString &name, const QString &viewName, Dataset *dataset,
             QWidget *parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<GridColumn> &columns);
    // Read-only list with whole-row selection, or an editing grid.
    void setEditable(bool on);
    bool isEditable() const { return m_editable; }
    void sortBy(const QString &columnName, Qt::SortOrder order = Qt::AscendingOrder);
    void setFilterRowPrompt(const QString &prompt); // shows the filter row
    void setFooterVisible(bool on);
    // A summary in the footer under a column: "prefix" followed by the count or the sum
    // (",0.00" for sums, ",0" for counts).
    void addSummary(const QString &columnName, Summary kind, const QString &prefix = {});

    QTableView *view() const { return m_view; }
    GridModel *model() const { return m_model; }
    GridProxy *proxy() const { return m_proxy; }
    Dataset *dataset() const { return m_ds; }
    FilterRow *filterRow() const { return m_filterRow; }
    int columnIndex(const QString &columnName) const { return m_model->columnNamed(columnName); }

    // Rows the grid shows, and sums over them in whole kuruş (empty cells count as nothing).
    int rowCount() const;
    qint64 sumCents(const QString &columnName) const;
    QString footerText(const QString &columnName) const;
    void setFooterText(const QString &columnName, const QString &text);
    // Recomputes the footer summaries; summaryRecalculated() follows.
    void recalculate();
    // Moves the focused cell to a column of the current row.
    void focusColumn(const QString &columnName);
    // The filter row's condition of a column (as typed).
    void setFilterText(const QString &columnName, const QString &text);
    // The grid's filter also narrows the dataset's own rows (lists whose reports print what
    // the grid shows).
    void setFiltersDataset(bool on);
    // Filter conditions set by commands: they add to those in force.
    void addDateRange(const QString &columnName, const QDate &from, const QDate &until);
    void addEquals(const QString &columnName, const QVariant &value);
    // Removes every condition, typed or set.
    void clearFilter();
    bool hasFilter() const;
    // Gives the grid the focus and opens the filter row in a column's cell.
    void focusFilterCell(const QString &columnName);
    // The values a filterable column shows, offered as conditions from its header
    // (null for other columns). The menu deletes itself when closed.
    QMenu *valuesMenu(int column);
    // The text typed so far by incremental search in a read-only list.
    QString searchText() const { return m_search; }

Q_SIGNALS:
    void summaryRecalculated();
    void cellEdited(const QString &field);
    // Double-click or Enter on a read-only list.
    void rowActivated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncFromDataset();
    void syncToDataset(const QModelIndex &current);
    void moveToNextCell();
    void keepPosition();
    void restorePosition();
    bool incrementalSearch(QKeyEvent *event);

    struct SummaryItem
    {
        int column;
        Summary kind;
        QString prefix;
    };

    Dataset *m_ds;
    GridModel *m_model;
    GridProxy *m_proxy;
    QTableView *m_view;
    FooterBar *m_footer;
    FilterRow *m_filterRow = nullptr;
    QList<SummaryItem> m_summaries;
    QHash<int, QString> m_footerTexts;
    bool m_editable = true;
    bool m_syncing = false;
    QString m_search;
    qint64 m_searchAt = 0; // ms of the last search key
    // The focused cell (source column) and its open editor across a model reset.
    struct Kept
    {
        int column = -1;
        bool editing = false;
        std::optional<QString> text;
    };
    Kept m_kept;
    bool m_enterCommit = false;
};

} // namespace ks
