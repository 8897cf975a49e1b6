/*
 * Shows a Dataset as an editable or read-only table: GridModel over the dataset, GridProxy over
 * that for filtering and sorting, and a QTableView with GridDelegate editors, a ValuesHeader, an
 * optional FilterRow above and a FooterBar of summaries below. syncToDataset and syncFromDataset
 * keep the current cell and the dataset's record in step both ways, and m_syncing stops each from
 * echoing the other. Enter commits through the delegate and moves on with moveToNextCell. When the
 * following re-read resets the model, keepPosition saves the cell and its typed text, and the
 * queued restorePosition puts them back. Every model change recalculates the footer.
 */
#include "widgets/datagrid.h"

#include "data/dataset.h"
#include "platform/errorhandler.h"
#include "platform/formats.h"
#include "widgets/celleditors.h"
#include "widgets/gridbars.h"
#include "widgets/memoedit.h"

#include <QApplication>
#include <QCollator>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Editors of the grid cells by column kind. Enter takes the value and moves to the next cell.
class GridDelegate : public CellDelegate
{
public:
    // search points at the grid's m_search and is read on every paint; the delegate is a child of
    // the grid's view, so the string outlives it.
    GridDelegate(GridModel *model, const QString *search, QObject *parent)
        : CellDelegate(parent), m_model(model), m_search(search)
    {
    }

    // Enter: around the cell's commit, and once it is taken.
    std::function<void(bool)> committing;
    std::function<void()> enterDone;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const GridColumn &c = m_model->gridColumn(index.column());
        switch (c.kind) {
        case ColumnKind::Memo: {
            auto *memo = new MemoEdit(parent);
            memo->setAutoFillBackground(true);
            // The memo's own commit signal feeds commitData, so the model gets its text as it
            // would from Enter; const_cast is needed because createEditor is const and commitData
            // is not.
            connect(memo, &MemoEdit::textCommitted, this,
                    [this, memo] { Q_EMIT const_cast<GridDelegate *>(this)->commitData(memo); });
            return memo;
        }
        case ColumnKind::Text: {
            auto *line = new QLineEdit(parent);
            line->setFrame(false);
            const Dataset *ds = m_model->dataset();
            const int f = ds->fieldIndex(c.field);
            if (f >= 0) {
                const fb::Column &col = ds->columns()[size_t(f)];
                // The character limit is the field length divided by four, so a length of 40
                // allows 10 characters; text fields shorter than 4 get no limit.
                if (col.kind == fb::Column::Kind::Text && col.length >= 4)
                    line->setMaxLength(int(col.length / 4));
            }
            return line;
        }
        default:
            return CellDelegate::createEditor(parent, option, index);
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *memo = qobject_cast<MemoEdit *>(editor)) {
            memo->setText(index.data(Qt::EditRole).toString());
            return;
        }
        CellDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *memo = qobject_cast<MemoEdit *>(editor)) {
            // Memo text is never refused; clearing the flag keeps an earlier refusal from holding
            // this editor open on Enter. Empty memo text stores NULL.
            setRefused(false);
            model->setData(index, memo->text().isEmpty() ? QVariant() : QVariant(memo->text()));
            return;
        }
        CellDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const GridColumn &c = m_model->gridColumn(index.column());
        if (c.kind == ColumnKind::PaidIcon || c.kind == ColumnKind::RowIcon) {
            // Icon cells are not focusable, yet they show their icon at full colour.
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            opt.state |= QStyle::State_Enabled;
            const QWidget *w = option.widget;
            QStyle *style = w ? w->style() : QApplication::style();
            // Text and icon are cleared so the style paints only the background; the icon then
            // goes in a centred 16×16 rect.
            opt.text.clear();
            opt.icon = QIcon();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
            const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            const QRect r =
                QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(16, 16), option.rect);
            icon.paint(painter, r);
            return;
        }
        CellDelegate::paint(painter, option, index);
        // The search highlight is drawn over the normal cell.
        paintSearchMatch(painter, option, index);
    }

protected:
    CellKind cellKind(const QModelIndex &index) const override
    {
        switch (m_model->gridColumn(index.column()).kind) {
        case ColumnKind::Date:
            return CellKind::Date;
        case ColumnKind::Amount:
            return CellKind::Amount;
        default:
            return CellKind::Other;
        }
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // Only plain Enter is taken here; with modifiers the key goes to the base handling.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
                ke->modifiers() == Qt::NoModifier) {
                // The warning box runs its own event loop, and a re-read of the dataset may
                // replace the editor: hold it weakly and let the grid move on afterwards.
                QPointer<QWidget> guard(editor);
                // m_enterCommit is on while the commit runs, so if a re-read resets the model,
                // keepPosition keeps the column but not the editor, and Enter moves on instead.
                if (committing)
                    committing(true);
                Q_EMIT commitData(editor);
                if (committing)
                    committing(false);
                // guard is null when the editor was deleted during the commit; then the refusal is
                // not acted on and the grid moves on.
                if (guard && lastCommitRefused()) {
                    // Refused text stays in the cell to be corrected.
                    editor->setFocus();
                    return true;
                }
                // NoHint leaves the move to enterDone, which picks the next cell itself.
                if (guard)
                    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (enterDone)
                    enterDone();
                return true;
            }
        }
        if (editor && event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Esc first leaves the cell editor, before any window shortcut.
            event->accept();
            // Returning false lets the Escape key press that follows reach the editor and the base
            // delegate's handling.
            return false;
        }
        return CellDelegate::eventFilter(object, event);
    }

private:
    // The incrementally searched text of the focused cell, white on red.
    void paintSearchMatch(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        // Paints only on the current cell, and only while a search is running.
        if (!view || m_search->isEmpty() || view->currentIndex() != index)
            return;
        const QString text = index.data(Qt::DisplayRole).toString();
        // The cell's own first characters are shown, as many as were typed, so the case matches
        // the cell: "al" on "Ali" shows "Al".
        const QString shown = text.left(m_search->size());
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QFontMetrics fm(opt.font);
        QRect hit(textRect.left() + margin, textRect.top(), fm.horizontalAdvance(shown),
                  textRect.height());
        // Clipped to the text area, so a long match never spills past the cell.
        hit = hit.intersected(textRect);
        painter->save();
        painter->fillRect(hit, Qt::red);
        painter->setPen(Qt::white);
        painter->setFont(opt.font);
        painter->drawText(hit, Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter->restore();
    }

    GridModel *m_model;
    const QString *m_search;
};

// The header of a grid with a filter row: filterable columns carry a drop-down button that
// opens the list of their values.
class ValuesHeader : public QHeaderView
{
public:
    // Both are set by DataGrid: whether a column has a filter cell, and opening that column's
    // values menu at a global point.
    std::function<bool(int)> hasValues;
    std::function<void(int, QPoint)> openValues;

    explicit ValuesHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
    }

    // The button's place in a section, in the header's coordinates.
    QRect buttonRect(int logical) const
    {
        // A 100-pixel section at viewport position 0 gives x 84 to 97, leaving 2 pixels to the
        // section's right edge; the rect also starts 2 pixels below the header's top.
        const int right = sectionViewportPosition(logical) + sectionSize(logical);
        return {right - kButton - 2, 2, kButton, height() - 4};
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        painter->save();
        QHeaderView::paintSection(painter, rect, logical);
        painter->restore();
        // No arrow in sections narrower than 28 pixels, twice the button; mousePressEvent applies
        // the same limit.
        if (!hasValues || !hasValues(logical) || rect.width() < 2 * kButton)
            return;
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect =
            QRect(rect.right() - kButton - 1, rect.top() + (rect.height() - 8) / 2, kButton - 4, 8);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, painter, this);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        const int logical = logicalIndexAt(pos);
        // A click on the arrow opens the values menu just below the header; anywhere else it is a
        // normal header click, such as sorting.
        if (logical >= 0 && hasValues && hasValues(logical) && buttonRect(logical).contains(pos) &&
            sectionSize(logical) >= 2 * kButton) {
            openValues(logical, mapToGlobal(QPoint(buttonRect(logical).left(), height())));
            event->accept();
            return;
        }
        QHeaderView::mousePressEvent(event);
    }

private:
    static constexpr int kButton = 14;
};

} // namespace

DataGrid::DataGrid(const QString &name, const QString &viewName, Dataset *dataset, QWidget *parent)
    : QWidget(parent), m_ds(dataset)
{
    setObjectName(name);
    m_model = new GridModel(viewName + u"Model"_s, dataset, this);
    m_proxy = new GridProxy(this);
    m_proxy->setSourceModel(m_model);
    m_view = new QTableView(this);
    m_view->setObjectName(viewName);
    auto *header = new ValuesHeader(m_view);
    header->setObjectName(viewName + u"Header"_s);
    // Only a filter row with a cell for the column gets the arrow.
    header->hasValues = [this](int column) {
        return m_filterRow && column >= 0 && m_filterRow->cell(column);
    };
    header->openValues = [this](int column, QPoint at) {
        if (QMenu *menu = valuesMenu(column))
            menu->popup(at);
    };
    m_view->setHorizontalHeader(header);
    m_view->setModel(m_proxy);
    // The delegate gets the grid's model for column kinds and m_search for the highlight; the view
    // owns it.
    auto *delegate = new GridDelegate(m_model, &m_search, m_view);
    delegate->committing = [this](bool on) { m_enterCommit = on; };
    delegate->enterDone = [this] { moveToNextCell(); };
    m_view->setItemDelegate(delegate);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setFixedHeight(23);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->setAlternatingRowColors(true);
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::AlternateBase, QColor(244, 247, 251));
    m_view->setPalette(pal);
    m_view->setWordWrap(false);
    m_view->setSortingEnabled(true);
    // The grid filters the view's events for Enter, the incremental search and focus loss.
    m_view->installEventFilter(this);

    m_footer = new FooterBar(
        m_view, [this](int column) { return m_footerTexts.value(column); },
        [this](int column) {
            // The bound check keeps columns beyond the grid's columns from reaching gridColumn;
            // this callback tells the footer which columns hold amounts.
            return column < m_model->gridColumns().size() &&
                   m_model->gridColumn(column).kind == ColumnKind::Amount;
        },
        this);
    m_footer->setObjectName(name + u"Footer"_s);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_footer);

    // The current cell moves the dataset's record; the dataset's scrolled signal moves the current
    // cell the other way.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { syncToDataset(current); });
    connect(m_ds, &Dataset::scrolled, this, &DataGrid::syncFromDataset);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!m_editable && index.isValid())
            Q_EMIT rowActivated();
    });
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // The cell editor opens on the first click.
        if (m_editable && (index.flags() & Qt::ItemIsEditable))
            m_view->edit(index);
    });
    connect(m_model, &GridModel::cellEdited, this,
            [this](int, const QString &field) { Q_EMIT cellEdited(field); });

    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::keepPosition);
    // The dataset finds its row again only after the reset: restore once it has.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::restorePosition,
            Qt::QueuedConnection);
    // Every change to the shown rows or their data refreshes the summaries.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::recalculate);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataGrid::recalculate);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &DataGrid::recalculate);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::recalculate);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, &DataGrid::recalculate);
    setEditable(true);
}

DataGrid::~DataGrid()
{
    // The dataset outlives the grid: it drops the grid's filter while the grid can still
    // follow the change.
    disconnect(m_ds, nullptr, this, nullptr);
    m_proxy->setFiltersDataset(false);
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setGridColumns(columns);
    QHeaderView *h = m_view->horizontalHeader();
    for (int i = 0; i < columns.size(); ++i) {
        // Hidden state and width are set by position, matching the column order given to
        // setGridColumns.
        m_view->setColumnHidden(i, columns[i].hidden);
        h->resizeSection(i, columns[i].width);
    }
    if (m_filterRow)
        m_filterRow->rebuild();
    recalculate();
}

void DataGrid::setEditable(bool on)
{
    m_editable = on;
    m_model->setReadOnly(!on);
    // Editable grids select single cells and open an editor on any key; read-only grids select
    // whole rows and never edit.
    if (on) {
        m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
        m_view->setSelectionMode(QAbstractItemView::SingleSelection);
        m_view->setEditTriggers(
            QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    } else {
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setSelectionMode(QAbstractItemView::SingleSelection);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

void DataGrid::sortBy(const QString &columnName, Qt::SortOrder order)
{
    const int c = columnIndex(columnName);
    if (c >= 0)
        m_view->sortByColumn(c, order);
}

void DataGrid::setFilterRowPrompt(const QString &prompt)
{
    // The filter row is created on the first call only; later calls just change the prompt.
    if (!m_filterRow) {
        m_filterRow = new FilterRow(m_view, m_model, m_proxy, this);
        m_filterRow->setObjectName(objectName() + u"FilterRow"_s);
        // Index 0 puts the filter row above the view in the layout.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_filterRow);
        m_filterRow->rebuild();
        // The header offers each filterable column's values as conditions.
        QHeaderView *h = m_view->horizontalHeader();
        h->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(h, &QHeaderView::customContextMenuRequested, this, [this, h](const QPoint &pos) {
            const int c = h->logicalIndexAt(pos);
            if (QMenu *menu = valuesMenu(c))
                menu->popup(h->mapToGlobal(pos));
        });
        // When filtering removes the current row, the dataset moves to the first row still shown,
        // so record and grid agree again.
        connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, [this] {
            if (m_ds->isActive() && m_proxy->rowCount() > 0 &&
                !m_view->selectionModel()->currentIndex().isValid())
                syncToDataset(m_proxy->index(0, 0));
        });
    }
    m_filterRow->setPrompt(prompt);
}

void DataGrid::setFooterVisible(bool on)
{
    m_footer->setVisible(on);
}

void DataGrid::addSummary(const QString &columnName, Summary kind, const QString &prefix)
{
    const int c = columnIndex(columnName);
    // An unknown column name adds no summary.
    if (c < 0)
        return;
    m_summaries.append(SummaryItem{c, kind, prefix});
    recalculate();
}

int DataGrid::rowCount() const
{
    return m_proxy->rowCount();
}

qint64 DataGrid::sumCents(const QString &columnName) const
{
    const int c = columnIndex(columnName);
    qint64 sum = 0;
    if (c < 0)
        return 0;
    // Sums only the rows the proxy shows, each mapped to its model row; cells without a value add
    // nothing, and an unknown column gives 0.
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const int src = m_proxy->mapToSource(m_proxy->index(r, c)).row();
        if (const auto v = m_model->centsAt(src, c))
            sum += *v;
    }
    return sum;
}

QString DataGrid::footerText(const QString &columnName) const
{
    return m_footerTexts.value(columnIndex(columnName));
}

void DataGrid::setFooterText(const QString &columnName, const QString &text)
{
    const int c = columnIndex(columnName);
    if (c < 0)
        return;
    m_footerTexts.insert(c, text);
    m_footer->update();
}

void DataGrid::recalculate()
{
    for (const SummaryItem &s : std::as_const(m_summaries)) {
        const QString name = m_model->gridColumn(s.column).name;
        // Count uses the shown rows and sums use sumCents. With the prefix in front, this
        // overwrites any setFooterText for a summarised column.
        const QString value =
            s.kind == Summary::Count ? formatInteger(rowCount()) : formatKurusPlain(sumCents(name));
        m_footerTexts.insert(s.column, s.prefix + value);
    }
    m_footer->update();
    Q_EMIT summaryRecalculated();
}

void DataGrid::focusColumn(const QString &columnName)
{
    const int c = columnIndex(columnName);
    const QModelIndex cur = m_view->currentIndex();
    if (c < 0 || !cur.isValid())
        return;
    // Stays on the current row and moves to the named column; an unknown name or no current cell
    // changes nothing.
    m_view->setCurrentIndex(m_proxy->index(cur.row(), c));
}

void DataGrid::setFilterText(const QString &columnName, const QString &text)
{
    if (m_filterRow)
        m_filterRow->setText(columnIndex(columnName), text);
}

void DataGrid::setFiltersDataset(bool on)
{
    m_proxy->setFiltersDataset(on);
}

void DataGrid::addDateRange(const QString &columnName, const QDate &from, const QDate &until)
{
    const int c = columnIndex(columnName);
    if (c >= 0)
        m_proxy->addRange(c, from, until);
}

void DataGrid::addEquals(const QString &columnName, const QVariant &value)
{
    const int c = columnIndex(columnName);
    if (c < 0)
        return;
    m_proxy->addEquals(c, value);
    if (m_filterRow)
        m_filterRow->showText(c, columnText(m_model->gridColumn(c), value));
}

void DataGrid::clearFilter()
{
    // With a filter row, its cells are cleared; without one, the proxy's conditions are dropped
    // directly.
    if (m_filterRow)
        m_filterRow->clearAll();
    else
        m_proxy->clearConditions();
}

bool DataGrid::hasFilter() const
{
    return m_proxy->hasConditions();
}

QMenu *DataGrid::valuesMenu(int column)
{
    if (!m_filterRow || column < 0 || !m_filterRow->cell(column))
        return nullptr;
    QStringList values;
    // Collects the distinct trimmed display texts of the shown rows, leaving empty ones out.
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const QString v = m_proxy->index(r, column).data(Qt::DisplayRole).toString().trimmed();
        if (!v.isEmpty() && !values.contains(v))
            values.append(v);
    }
    // Sorted case-insensitively in Turkish order; only the first 500 become menu entries.
    QCollator order(turkishLocale());
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(values.begin(), values.end(), order);
    auto *menu = new QMenu(this);
    menu->setObjectName(objectName() + u"ValuesMenu"_s);
    // Each call makes a new menu, which is deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // (Tümü) clears the column's filter text.
    menu->addAction(u"(Tümü)"_s, this, [this, column] { m_filterRow->setText(column, {}); });
    for (const QString &v : std::as_const(values).first(std::min<qsizetype>(values.size(), 500)))
        menu->addAction(v, this, [this, column, v] { m_filterRow->setText(column, v); });
    return menu;
}

void DataGrid::focusFilterCell(const QString &columnName)
{
    m_view->setFocus(Qt::OtherFocusReason);
    if (m_filterRow)
        m_filterRow->focusCell(columnIndex(columnName));
}

bool DataGrid::incrementalSearch(QKeyEvent *event)
{
    const QModelIndex cur = m_view->currentIndex();
    // Ctrl and Alt combinations never count as typing.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const QString typed = event->text();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool typing = plain && !typed.isEmpty() && typed.at(0).isPrint();
    const bool back = event->key() == Qt::Key_Backspace && !m_search.isEmpty();
    if (!cur.isValid() || (!typing && !back)) {
        // Any other key ends the search.
        if (!m_search.isEmpty()) {
            m_search.clear();
            m_view->viewport()->update();
        }
        return false;
    }
    // A pause longer than twice the keyboard input interval starts a fresh search with this key.
    if (typing && now - m_searchAt > QApplication::keyboardInputInterval() * 2 &&
        !m_search.isEmpty())
        m_search.clear();
    m_searchAt = now;
    QString wanted = m_search;
    if (back)
        wanted.chop(1);
    else
        wanted += typed;
    const int column = cur.column();
    const QString key = caseFoldKey(wanted);
    // Searches from the top in the current column. Typing "a" then "l" quickly goes to the first
    // row whose folded text begins with "al"; Backspace back to nothing matches row 0.
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const QModelIndex idx = m_proxy->index(r, column);
        if (wanted.isEmpty() || caseFoldKey(idx.data(Qt::DisplayRole).toString()).startsWith(key)) {
            m_search = wanted;
            m_view->setCurrentIndex(idx);
            m_view->scrollTo(idx);
            m_view->viewport()->update();
            return true;
        }
    }
    return true; // no row begins with it: the key is dropped
}

void DataGrid::syncFromDataset()
{
    // Nothing to do while a sync is under way, with the dataset closed, or with a record the model
    // lacks.
    if (m_syncing || !m_ds->isActive() || m_ds->recNo() < 0 || m_ds->recNo() >= m_model->rowCount())
        return;
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    // The current column is kept; when there is none, or it is hidden, the first visible enabled
    // column is used, else column 0.
    if (column < 0 || m_view->isColumnHidden(column)) {
        column = 0;
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (!m_view->isColumnHidden(c) &&
                (m_model->flags(m_model->index(0, c)) & Qt::ItemIsEnabled)) {
                column = c;
                break;
            }
    }
    const QModelIndex idx = m_proxy->mapFromSource(m_model->index(m_ds->recNo(), column));
    // Already there: no reselect and no scroll.
    if (!idx.isValid() || idx == m_view->currentIndex())
        return;
    // m_syncing stops the currentChanged this causes from moving the dataset again through
    // syncToDataset.
    m_syncing = true;
    const auto flags = m_editable ? QItemSelectionModel::ClearAndSelect
                                  : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    m_view->selectionModel()->setCurrentIndex(idx, flags);
    m_view->scrollTo(idx);
    m_syncing = false;
}

void DataGrid::syncToDataset(const QModelIndex &current)
{
    if (m_syncing || !current.isValid() || !m_ds->isActive())
        return;
    const int row = m_proxy->mapToSource(current).row();
    if (row < 0 || row == m_ds->recNo())
        return;
    m_syncing = true;
    // ok is false when the move fails; the grid then returns to the dataset's record.
    const bool ok = runGuarded(window(), [&] { m_ds->moveTo(row); });
    m_syncing = false;
    if (!ok)
        syncFromDataset();
}

void DataGrid::keepPosition()
{
    // A re-read of the dataset (after each posted cell) resets the model; the user goes on
    // typing in the cell Enter moved to.
    const QModelIndex cur = m_view->currentIndex();
    // A second reset before the first is restored keeps what the first found.
    if (!cur.isValid())
        return;
    // The earlier kept state is dropped before this reset's state is recorded.
    m_kept = {};
    m_kept.column = m_proxy->mapToSource(cur).column();
    // The cell Enter is taking is done with; Enter moves on from it afterwards.
    if (m_enterCommit)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(m_view->indexWidget(cur))) {
        m_kept.editing = true;
        // Only text the user changed is kept; an untouched editor reopens with the row's fresh
        // value.
        if (line->isModified())
            m_kept.text = line->text();
    }
}

void DataGrid::restorePosition()
{
    // m_kept is emptied as it is taken, so a later reset never restores stale state.
    const Kept kept = std::exchange(m_kept, {});
    if (kept.column < 0 || !m_ds->isActive() || m_ds->recNo() < 0 ||
        m_ds->recNo() >= m_model->rowCount() || kept.column >= m_model->columnCount())
        return;
    const QModelIndex idx = m_proxy->mapFromSource(m_model->index(m_ds->recNo(), kept.column));
    if (!idx.isValid())
        return;
    m_syncing = true;
    const auto flags = m_editable ? QItemSelectionModel::ClearAndSelect
                                  : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    m_view->selectionModel()->setCurrentIndex(idx, flags);
    m_syncing = false;
    // The editor reopens only if one was open at the reset, and only on an editable cell of an
    // editable grid.
    if (!kept.editing || !m_editable || !(idx.flags() & Qt::ItemIsEditable))
        return;
    m_view->setFocus();
    m_view->edit(idx);
    if (auto *line = qobject_cast<QLineEdit *>(m_view->indexWidget(idx)); line && kept.text) {
        line->setText(*kept.text);
        // Marked modified again, so another reset before posting keeps this text as well.
        line->setModified(true);
    }
}

void DataGrid::moveToNextCell()
{
    const QModelIndex cur = m_view->currentIndex();
    if (!cur.isValid())
        return;
    const QHeaderView *h = m_view->horizontalHeader();
    int visual = h->visualIndex(cur.column());
    int row = cur.row();
    // Walks the columns in header order, wrapping to the next row; the limit of two passes ends
    // the walk when no cell qualifies. With three columns and the current cell at visual 2 in row
    // 0, the next is visual 0 in row 1.
    for (int steps = 0; steps < m_model->columnCount() * 2; ++steps) {
        if (++visual >= h->count()) {
            visual = 0;
            // Past the last row nothing moves.
            if (++row >= m_proxy->rowCount())
                return;
        }
        const int logical = h->logicalIndex(visual);
        const QModelIndex next = m_proxy->index(row, logical);
        if (m_view->isColumnHidden(logical) || !(next.flags() & Qt::ItemIsEnabled))
            continue;
        m_view->setCurrentIndex(next);
        // A cell that can't be edited becomes current without an editor.
        if (next.flags() & Qt::ItemIsEditable)
            m_view->edit(next);
        return;
    }
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Losing focus ends the search and removes its highlight.
    if (watched == m_view && event->type() == QEvent::FocusOut && !m_search.isEmpty()) {
        m_search.clear();
        m_view->viewport()->update();
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Read-only grids try the search first; keys it takes go no further.
        if (!m_editable && incrementalSearch(ke))
            return true;
        // Enter on the view itself (an open editor's Enter is handled by the delegate): editable
        // grids move on, read-only grids activate the current row, and the key is consumed either
        // way.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (m_editable)
                moveToNextCell();
            else if (m_view->currentIndex().isValid())
                Q_EMIT rowActivated();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ks
