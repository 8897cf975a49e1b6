/*
 * Shows a band of columns, m_first through m_last, that stays in place while the rest of the table
 * scrolls sideways, by laying a second table view over the left edge of the main viewport. The
 * overlay shares the main view's model and selection model, mirrors its vertical scroll position,
 * and copies the band's column widths in both directions. Edits in band columns open in the
 * overlay, but every closing editor hands its end hint to afterEdit on the main view, which alone
 * moves the cursor. placeOverlay must run after any change to size, geometry or widths so the
 * overlay keeps covering the band exactly.
 */
#include "widgets/fixedcolumnview.h"

#include "platform/errorhandler.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ks {

bool GuardedSortProxy::setData(const QModelIndex &index, const QVariant &value, int role)
{
    bool ok = false;
    // ok stays false unless the base setData returns inside runGuarded.
    runGuarded(nullptr, [&] { ok = QSortFilterProxyModel::setData(index, value, role); });
    return ok;
}

// The part over the fixed band: its editors close through the main view, which decides
// where the cursor goes next.
class FixedColumnView::Overlay : public QTableView
{
public:
    explicit Overlay(FixedColumnView *main) : QTableView(main), m_main(main) {}
    bool editFrom(const QModelIndex &index, EditTrigger trigger, QEvent *event)
    {
        // Exposes the protected QTableView::edit so the main view can open band editors here.
        return QTableView::edit(index, trigger, event);
    }

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // NoHint stops the overlay from moving its own cursor; the main view decides the next
        // cell.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_main->afterEdit(hint);
    }

private:
    FixedColumnView *m_main;
};

FixedColumnView::FixedColumnView(QWidget *parent) : QTableView(parent)
{
    // The band is measured in pixels, so the rest scrolls by pixels too.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_fixed = new Overlay(this);
    // The overlay never holds focus, so keyboard handling stays with the main view.
    m_fixed->setFocusPolicy(Qt::NoFocus);
    m_fixed->setFrameShape(QFrame::NoFrame);
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setStyleSheet(u"QTableView { border-right: 2px solid #8a8a8a; }"_s);
    m_fixed->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_fixed->hide();
    // Puts the main viewport below the overlay so the band is drawn over the scrolled cells.
    viewport()->stackUnder(m_fixed);

    // The band keeps the widths of the main view's columns, whichever part is resized.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (isFixedColumn(section)) {
                    m_fixed->setColumnWidth(section, size);
                    placeOverlay();
                }
            });
    connect(m_fixed->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // The width check ends the echo: the main view's resize sets the overlay's width,
                // whose signal then finds the widths equal and stops.
                if (isFixedColumn(section) && columnWidth(section) != size)
                    setColumnWidth(section, size);
            });
    // setValue emits nothing when the value is unchanged, so the two-way link does not loop.
    connect(m_fixed->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_fixed->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void FixedColumnView::setFixedColumns(int first, int last)
{
    m_first = first;
    m_last = last;
    updateFixedColumns();
}

void FixedColumnView::setModel(QAbstractItemModel *model)
{
    // Drops the old model's signals so they no longer trigger updates on this view.
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    QTableView::setModel(model);
    m_fixed->setModel(model);
    // With one selection model, the current cell and selection show in both parts.
    m_fixed->setSelectionModel(selectionModel());
    if (model) {
        const auto update = [this] { updateFixedColumns(); };
        m_modelConnections << connect(model, &QAbstractItemModel::modelReset, this, update)
                           << connect(model, &QAbstractItemModel::columnsInserted, this, update)
                           << connect(model, &QAbstractItemModel::columnsRemoved, this, update);
    }
    updateFixedColumns();
}

QTableView *FixedColumnView::fixedPart() const
{
    return m_fixed;
}

void FixedColumnView::configureParts(const std::function<void(QTableView *)> &configure)
{
    configure(this);
    configure(m_fixed);
}

void FixedColumnView::finishEditing(bool commit)
{
    QWidget *editor = QApplication::focusWidget();
    if (!editor)
        return;
    // Commits or closes only in the view whose viewport holds the focused editor; NoHint leaves
    // the cursor where it is.
    for (QTableView *v : {static_cast<QTableView *>(this), static_cast<QTableView *>(m_fixed)}) {
        if (v->viewport()->isAncestorOf(editor)) {
            if (commit)
                Q_EMIT v->itemDelegate()->commitData(editor);
            Q_EMIT v->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void FixedColumnView::updateFixedColumns()
{
    if (!model())
        return;
    for (int c = 0; c < model()->columnCount(); ++c) {
        // Columns outside the band are hidden in the overlay; band columns take the main view's
        // widths.
        m_fixed->setColumnHidden(c, !isFixedColumn(c));
        if (isFixedColumn(c))
            m_fixed->setColumnWidth(c, columnWidth(c));
    }
    // Setting first greater than last, for example 1 and 0, hides the band.
    m_fixed->setVisible(m_first <= m_last);
    placeOverlay();
}

void FixedColumnView::afterEdit(QAbstractItemDelegate::EndEditHint hint)
{
    // Focus returns to the main view, because the overlay cannot take it.
    setFocus();
    CursorAction action;
    switch (hint) {
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::SubmitModelCache:
        action = MoveNext;
        break;
    case QAbstractItemDelegate::EditPreviousItem:
        action = MovePrevious;
        break;
    // Other hints, such as NoHint or RevertModelCache, keep the cursor on the edited cell.
    default:
        return;
    }
    const QModelIndex next = moveCursor(action, Qt::NoModifier);
    if (!next.isValid())
        return;
    setCurrentIndex(next);
    // Enter (SubmitModelCache) only moves on; Tab moves and opens the next editor, which goes
    // through the overridden edit and so opens in the overlay for band columns.
    if (hint != QAbstractItemDelegate::SubmitModelCache)
        QAbstractItemView::edit(next);
}

void FixedColumnView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Band cells are always visible sideways, so only the overlay scrolls, and only vertically.
    if (isFixedColumn(index.column())) {
        m_fixed->scrollTo(index, hint);
        return;
    }
    QTableView::scrollTo(index, hint);
    keepClearOfBand(index);
}

void FixedColumnView::keepClearOfBand(const QModelIndex &index)
{
    // A cell scrolled into view may still lie under the band; its left edge matters most.
    const int band = fixedBandWidth();
    const int left = visualRect(index).left();
    if (index.isValid() && index.column() > m_last && left < band)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - band);
}

bool FixedColumnView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (isFixedColumn(index.column()))
        return m_fixed->editFrom(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

void FixedColumnView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    afterEdit(hint);
}

void FixedColumnView::keyPressEvent(QKeyEvent *event)
{
    // Enter outside an editor moves to the next cell without opening it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != EditingState) {
        afterEdit(QAbstractItemDelegate::SubmitModelCache);
        return;
    }
    QTableView::keyPressEvent(event);
}

void FixedColumnView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeOverlay();
}

QModelIndex FixedColumnView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Scrolls before the cursor moves, so the new cell is not left under the band.
    keepClearOfBand(current);
    return current;
}

void FixedColumnView::updateGeometries()
{
    QTableView::updateGeometries();
    placeOverlay();
}

int FixedColumnView::fixedBandWidth() const
{
    int w = 0;
    // Widths come from the main view, which owns the column sizes.
    for (int c = m_first; c <= m_last; ++c)
        w += columnWidth(c);
    return w;
}

void FixedColumnView::placeOverlay()
{
    if (!m_fixed || !model() || m_first > m_last)
        return;
    // The extra 2 px covers the overlay's right border, and the width is capped at the viewport's
    // width.
    const int w = std::min(fixedBandWidth() + 2, viewport()->width());
    // Matching header heights keeps the overlay's rows level with the main view's rows.
    m_fixed->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_fixed->setGeometry(frameWidth(), frameWidth(), w,
                         viewport()->height() + horizontalHeader()->height());
}

} // namespace ks
