/*
 * Draws two strips that sit beside a QTableView and line up with its horizontal header. FooterBar
 * paints one boxed text per visible column, and FilterRow keeps a QLineEdit per filterable column
 * whose text goes straight into GridProxy::setCondition. Both map a model column to a bar x
 * coordinate as columnOffset plus the header's sectionViewportPosition. followHeader keeps that
 * mapping current by repainting, and for the filter row by re-placing the edits, on every header
 * resize, move, count or geometry change and on horizontal scrolling. FilterRow paints a prompt
 * instead of showing its edits while every edit is empty and unfocused, and its edits are keyed by
 * model column index, so rebuild has to run again after the grid columns change.
 */
#include "widgets/gridbars.h"

#include "widgets/gridmodel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

namespace ks {

namespace {

// Gives the x at which the view's viewport starts, measured from the view's own left edge: the
// frame plus the vertical header when it is shown. With a 1-pixel frame and a 30-pixel row header,
// a column at viewport position 0 starts at x 31 in a bar placed flush with the view.
int columnOffset(const QTableView *view)
{
    return view->frameWidth() +
           (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
}

// `also` runs before the repaint, so the geometry it sets is what gets painted. The connections
// use the bar as context, so Qt drops them when the bar is destroyed. Scrolling is included
// because it shifts every sectionViewportPosition without resizing any section.
void followHeader(QWidget *bar, QTableView *view, const std::function<void()> &also = {})
{
    auto refresh = [bar, also] {
        if (also)
            also();
        bar->update();
    };
    QHeaderView *h = view->horizontalHeader();
    QObject::connect(h, &QHeaderView::sectionResized, bar, refresh);
    QObject::connect(h, &QHeaderView::sectionMoved, bar, refresh);
    QObject::connect(h, &QHeaderView::geometriesChanged, bar, refresh);
    QObject::connect(h, &QHeaderView::sectionCountChanged, bar, refresh);
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, bar, refresh);
}

} // namespace

// ---- footer ------------------------------------------------------------------------------------

FooterBar::FooterBar(QTableView *view, TextOf text, RightAligned right, QWidget *parent)
    : QWidget(parent), m_view(view), m_text(std::move(text)), m_right(std::move(right))
{
    // A fixed vertical policy makes a layout keep the bar at sizeHint's height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followHeader(this, view);
}

QSize FooterBar::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 10);
}

void FooterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(236, 238, 242));
    p.setPen(QColor(190, 194, 200));
    p.drawLine(r.topLeft(), r.topRight());
    const QHeaderView *h = m_view->horizontalHeader();
    const int offset = columnOffset(m_view);
    const QAbstractItemModel *model = m_view->model();
    // Clipping to the viewport's band keeps cells that are scrolled to the left from painting over
    // the area beside the row header.
    p.setClipRect(QRect(offset, 0, m_view->viewport()->width(), r.height()));
    for (int c = 0; model && c < model->columnCount(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        const QString text = m_text(c);
        // A column with no footer text gets no box at all.
        if (text.isEmpty())
            continue;
        const QRect cell(offset + h->sectionViewportPosition(c) + 1, 3, h->sectionSize(c) - 2,
                         r.height() - 6);
        p.setPen(QColor(160, 166, 176));
        p.setBrush(QColor(248, 249, 251));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        const bool right = m_right(c);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(cell.adjusted(3, 0, -4, 0),
                   Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft), text);
    }
}

// ---- filter row --------------------------------------------------------------------------------

FilterRow::FilterRow(QTableView *view, GridModel *model, GridProxy *proxy, QWidget *parent)
    : QWidget(parent), m_view(view), m_model(model), m_proxy(proxy)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    // Cells are re-placed before the repaint, so the edits follow the header as columns are
    // resized or scrolled.
    followHeader(this, view, [this] { placeCells(); });
}

QSize FilterRow::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

void FilterRow::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    update();
}

void FilterRow::rebuild()
{
    // Deletes the previous edits, and with them their connections, before building one edit per
    // qualifying column. Columns without a field, or with an icon kind, have nothing to filter on.
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int c = 0; c < m_model->gridColumns().size(); ++c) {
        const GridColumn &col = m_model->gridColumn(c);
        if (!col.filterable || col.hidden || col.field.isEmpty() ||
            col.kind == ColumnKind::PaidIcon || col.kind == ColumnKind::RowIcon)
            continue;
        auto *line = new QLineEdit(this);
        line->setFrame(false);
        line->setObjectName(col.name + QStringLiteral("Filter"));
        line->installEventFilter(this);
        // Each keystroke replaces the column's condition in the proxy, and an emptied edit removes
        // it.
        connect(line, &QLineEdit::textChanged, this, [this, c](const QString &text) {
            m_proxy->setCondition(c, text);
            update();
        });
        // The key is the model column index c, the same index that the proxy's conditions and
        // cellRect use.
        m_cells.insert(c, line);
    }
    placeCells();
    updateCellsShown();
}

QRect FilterRow::cellRect(int column) const
{
    const QHeaderView *h = m_view->horizontalHeader();
    return QRect(columnOffset(m_view) + h->sectionViewportPosition(column) + 1, 1,
                 h->sectionSize(column) - 2, height() - 2);
}

void FilterRow::placeCells()
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        it.value()->setGeometry(cellRect(it.key()));
}

// Also returns true when the row has no cells at all, so an empty row still shows its prompt.
bool FilterRow::showsPrompt() const
{
    for (const QLineEdit *line : m_cells)
        if (!line->text().isEmpty() || line->hasFocus())
            return false;
    return true;
}

void FilterRow::updateCellsShown()
{
    const bool prompt = showsPrompt();
    for (QLineEdit *line : std::as_const(m_cells))
        line->setVisible(!prompt);
    update();
}

void FilterRow::setText(int column, const QString &text)
{
    // Unlike showText, this lets the edit's textChanged fire, so the proxy condition changes as
    // well.
    if (QLineEdit *line = m_cells.value(column)) {
        line->setText(text);
        updateCellsShown();
    }
}

void FilterRow::clearAll()
{
    for (QLineEdit *line : std::as_const(m_cells)) {
        // Signals are blocked so that clearing N cells does not call setCondition N times; the
        // proxy is cleared once, below.
        const QSignalBlocker quiet(line);
        line->clear();
    }
    m_proxy->clearConditions();
    updateCellsShown();
}

void FilterRow::showText(int column, const QString &text)
{
    if (QLineEdit *line = m_cells.value(column)) {
        const QSignalBlocker quiet(line);
        line->setText(text);
        updateCellsShown();
    }
}

void FilterRow::focusCell(int column)
{
    if (QLineEdit *line = m_cells.value(column)) {
        // Showing every cell first hides the prompt; the focus event that follows then lets
        // updateCellsShown keep the cells shown.
        for (QLineEdit *l : std::as_const(m_cells))
            l->setVisible(true);
        line->setFocus(Qt::MouseFocusReason);
        update();
    }
}

void FilterRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(250, 250, 240));
    p.setPen(QColor(200, 200, 190));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    if (showsPrompt()) {
        p.setPen(QColor(120, 120, 120));
        // The prompt starts where the first column would, past the frame and the row header.
        p.drawText(r.adjusted(columnOffset(m_view) + 4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   m_prompt);
    }
}

void FilterRow::mousePressEvent(QMouseEvent *event)
{
    // Hit testing uses the row's vertical middle, so only the x position decides the column.
    // Clicks reach this widget only where no visible edit covers the point, mostly while the
    // prompt has them all hidden.
    const int x = event->position().toPoint().x();
    int target = -1;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (cellRect(it.key()).contains(QPoint(x, height() / 2)))
            target = it.key();
    if (target < 0 && !m_cells.isEmpty()) {
        // Outside any cell: the first filterable column in screen order.
        const QHeaderView *h = m_view->horizontalHeader();
        // Walks the visual positions and turns each into a logical index, so moved columns count
        // in screen order.
        for (int v = 0; v < h->count() && target < 0; ++v)
            if (m_cells.contains(h->logicalIndex(v)))
                target = h->logicalIndex(v);
    }
    if (target >= 0)
        focusCell(target);
}

bool FilterRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        // Let the focus settle before deciding whether the prompt comes back.
        QMetaObject::invokeMethod(
            this, [this] { updateCellsShown(); }, Qt::QueuedConnection);
    }
    // Events are only observed here; the base result lets them reach the edits as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace ks
