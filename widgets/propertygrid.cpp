/*
 * PropertyGrid stacks one RowFrame per entry in a vertical layout inside a scroll area, keeping
 * the entries in m_entries in the order they are added and finding them by name. It is built with
 * addCategory, beginParent, endParent and addRow; m_openParent ties each added row to the last
 * parent begun. setDataset connects the dataset's signals to reload, which fills the editors from
 * the current row while m_loading is set, so the editors' change signals do not write back. User
 * edits go to write, which sets the field while m_writing is set, so a reload raised by that write
 * cannot overwrite the editor in use. After each post, drop-down rows move the posted value to the
 * top of their list.
 */
#include "widgets/propertygrid.h"

#include "data/dataset.h"
#include "platform/errorhandler.h"
#include "widgets/memoedit.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Ellipsis buttons are one pixel lower, leaving room for the bottom grid line.
constexpr int kRowHeight = 21;
const QColor kLine(200, 204, 210);
const QColor kLabelBack(243, 244, 246);
const QColor kCategoryBack(221, 228, 238);

// One line of the grid: caption cell on the left, editor cell on the right, grid lines.
class RowFrame : public QWidget
{
public:
    // Category is a full-width heading, Parent a caption with a fold box, Row a caption plus an
    // editor.
    enum class Kind { Category, Parent, Row };
    RowFrame(Kind kind, int labelWidth, int indent, QWidget *parent)
        : QWidget(parent), m_kind(kind), m_labelWidth(labelWidth), m_indent(indent)
    {
        setFixedHeight(kRowHeight);
        // paintEvent fills the whole rectangle, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QString text;
    bool expanded = true;
    bool greyed = false;
    // Set only for parent rows; called when the caption cell is clicked.
    std::function<void()> onToggle;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect();
        if (m_kind == Kind::Category) {
            p.fillRect(r, kCategoryBack);
            QFont f = font();
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(40, 50, 70));
            p.drawText(r.adjusted(6, 0, -4, -1), Qt::AlignVCenter | Qt::AlignLeft, text);
        } else {
            p.fillRect(r, Qt::white);
            p.fillRect(QRect(0, 0, m_labelWidth, r.height()), kLabelBack);
            p.setPen(greyed ? palette().color(QPalette::Disabled, QPalette::WindowText)
                            : palette().color(QPalette::WindowText));
            int x = 4 + m_indent;
            if (m_kind == Kind::Parent) {
                // A 9x9 box centred vertically: with a 21-pixel row its top is at 6.
                const QRect box(x, (r.height() - 9) / 2, 9, 9);
                p.setPen(QColor(120, 120, 120));
                p.setBrush(Qt::white);
                p.drawRect(box);
                p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
                // The minus is always drawn; a folded parent adds the vertical bar, making a plus.
                if (!expanded)
                    p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
                p.setPen(greyed ? palette().color(QPalette::Disabled, QPalette::WindowText)
                                : palette().color(QPalette::WindowText));
                // The caption starts past the 9-pixel box plus a 4-pixel gap.
                x += 13;
            }
            // For a row under a parent (indent 12) with a label width of 89, x is 16 and the
            // caption gets 71 pixels.
            p.drawText(QRect(x, 0, m_labelWidth - x - 2, r.height() - 1),
                       Qt::AlignVCenter | Qt::AlignLeft, text);
            p.setPen(kLine);
            p.drawLine(m_labelWidth, 0, m_labelWidth, r.height() - 1);
        }
        p.setPen(kLine);
        // Every kind gets a bottom grid line on its last pixel row.
        p.drawLine(0, r.height() - 1, r.width(), r.height() - 1);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Only clicks in the caption cell fold or unfold; clicks on the editor side go on as
        // usual.
        if (m_kind == Kind::Parent && onToggle && e->position().x() < m_labelWidth) {
            onToggle();
            return;
        }
        QWidget::mousePressEvent(e);
    }
    // A double click arrives in place of the second press, so each click of a double click toggles
    // once.
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }

private:
    Kind m_kind;
    int m_labelWidth;
    int m_indent;
};

} // namespace

// One Entry per line of the grid, of any kind; the grid deletes them, while the widgets belong to
// m_content through Qt parents.
struct PropertyGrid::Entry
{
    RowFrame::Kind kind;
    Row row;
    // Index in m_entries of the owning Parent entry, or -1 for none.
    int parent = -1;
    bool expanded = true;
    RowFrame *frame = nullptr;
    QWidget *editor = nullptr;     // QLineEdit, QComboBox or MemoEdit
    QLineEdit *line = nullptr;     // the text part, when there is one
    QToolButton *button = nullptr; // ellipsis
};

PropertyGrid::PropertyGrid(QWidget *parent) : QScrollArea(parent)
{
    m_content = new QWidget(this);
    auto *lay = new QVBoxLayout(m_content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The stretch stays the last item, so rows pack at the top of the area.
    lay->addStretch(1);
    m_content->setAutoFillBackground(true);
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_content->setPalette(pal);
    setWidget(m_content);
    // The content follows the viewport width, and the horizontal scroll bar is never shown.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
}

PropertyGrid::~PropertyGrid()
{
    qDeleteAll(m_entries);
}

void PropertyGrid::setLabelWidth(int width)
{
    // Frames receive the width when they are built, so only rows added later use the new width.
    m_labelWidth = width;
}

void PropertyGrid::addEntry(Entry *e)
{
    auto *lay = static_cast<QVBoxLayout *>(m_content->layout());
    // Inserting at count() - 1 keeps the trailing stretch last.
    lay->insertWidget(lay->count() - 1, e->frame);
    m_entries.append(e);
}

void PropertyGrid::addCategory(const QString &name, const QString &caption)
{
    // A category closes any open parent, so rows after it are not indented under that parent.
    m_openParent = -1;
    auto *e = new Entry{RowFrame::Kind::Category, Row{name, caption, {}}};
    e->frame = new RowFrame(e->kind, m_labelWidth, 0, m_content);
    e->frame->setObjectName(name);
    e->frame->text = caption;
    addEntry(e);
}

void PropertyGrid::beginParent(const QString &name, const QString &caption, bool expanded)
{
    auto *e = new Entry{RowFrame::Kind::Parent, Row{name, caption, {}}};
    e->expanded = expanded;
    e->frame = new RowFrame(e->kind, m_labelWidth, 0, m_content);
    e->frame->setObjectName(name);
    e->frame->text = caption;
    e->frame->expanded = expanded;
    // Captures the name rather than the index, and toggles through a lookup.
    e->frame->onToggle = [this, name] { setExpanded(name, !isExpanded(name)); };
    addEntry(e);
    // Rows added until endParent or the next category take this index as their parent.
    m_openParent = int(m_entries.size()) - 1;
}

void PropertyGrid::endParent()
{
    m_openParent = -1;
    // Rows added under a parent begun folded are hidden only here.
    updateVisibility();
}

void PropertyGrid::addRow(const Row &row)
{
    auto *e = new Entry{RowFrame::Kind::Row, row};
    e->parent = m_openParent;
    // Rows under a parent are indented 12 pixels.
    e->frame = new RowFrame(e->kind, m_labelWidth, e->parent >= 0 ? 12 : 0, m_content);
    e->frame->setObjectName(row.name);
    e->frame->text = row.caption;
    auto *lay = new QHBoxLayout(e->frame);
    // A left margin of labelWidth + 1 puts the editor right of the caption cell and its dividing
    // line; the bottom margin of 1 leaves the grid line visible.
    lay->setContentsMargins(m_labelWidth + 1, 0, 0, 1);
    lay->setSpacing(0);
    // The position this entry takes in addEntry; the lambdas capture it, and it stays valid
    // because entries are only appended.
    const int index = int(m_entries.size());

    switch (row.editor) {
    case Editor::Text:
    case Editor::Masked:
    case Editor::Ellipsis: {
        auto *line = new QLineEdit(e->frame);
        line->setFrame(false);
        if (row.editor == Editor::Masked)
            line->setInputMask(row.mask);
        e->line = line;
        e->editor = line;
        lay->addWidget(line, 1);
        // textEdited fires only on user typing, not on the setText in reload.
        connect(line, &QLineEdit::textEdited, this,
                [this, index](const QString &text) { write(index, text); });
        if (row.editor == Editor::Ellipsis) {
            auto *b = new QToolButton(e->frame);
            b->setObjectName(row.name + u"Button"_s);
            b->setText(u"..."_s);
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(22, kRowHeight - 1);
            e->button = b;
            lay->addWidget(b);
            connect(b, &QToolButton::clicked, this,
                    [this, name = row.name] { Q_EMIT buttonClicked(name); });
        }
        break;
    }
    case Editor::DropDown: {
        auto *combo = new QComboBox(e->frame);
        combo->setEditable(true);
        combo->setFrame(false);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(15);
        e->line = combo->lineEdit();
        e->editor = combo;
        lay->addWidget(combo, 1);
        // editTextChanged also fires on programmatic changes, so loading must be filtered out
        // here.
        connect(combo, &QComboBox::editTextChanged, this, [this, index](const QString &text) {
            if (!m_loading)
                write(index, text);
        });
        // The combo is the focus proxy of its line: its keys reach the combo first.
        combo->installEventFilter(this);
        break;
    }
    case Editor::Memo: {
        auto *memo = new MemoEdit(e->frame);
        e->line = memo->lineEdit();
        e->editor = memo;
        lay->addWidget(memo, 1);
        // A memo writes only when its popup text is committed.
        connect(memo, &MemoEdit::textCommitted, this,
                [this, index](const QString &text) { write(index, text); });
        break;
    }
    }
    e->editor->setObjectName(row.name + u"Edit"_s);
    // Enter and Delete on the text part are handled in eventFilter.
    if (e->line)
        e->line->installEventFilter(this);
    if (!row.hint.isEmpty()) {
        e->frame->setToolTip(row.hint);
        e->editor->setToolTip(row.hint);
    }
    // Rows added after setEditingEnabled follow its current state.
    e->editor->setEnabled(m_enabled);
    addEntry(e);
    // A row hidden here stays hidden in updateVisibility, which also checks row.visible.
    if (!row.visible)
        e->frame->hide();
}

void PropertyGrid::setDataset(Dataset *dataset)
{
    // Drops every connection from the old dataset to this grid.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = dataset;
    if (m_ds) {
        connect(m_ds, &Dataset::scrolled, this, &PropertyGrid::reload);
        connect(m_ds, &Dataset::rowsReset, this, &PropertyGrid::reload);
        connect(m_ds, &Dataset::closed, this, &PropertyGrid::reload);
        // Only changes to the current row touch the editors.
        connect(m_ds, &Dataset::rowChanged, this, [this](int row) {
            if (row == m_ds->recNo())
                reload();
        });
        connect(m_ds, &Dataset::afterPost, this, &PropertyGrid::rememberPostedValues);
    }
    // Runs at once; with a null dataset every editor is emptied.
    reload();
}

void PropertyGrid::setEditingEnabled(bool on)
{
    m_enabled = on;
    for (Entry *e : std::as_const(m_entries)) {
        if (e->editor)
            e->editor->setEnabled(on);
        if (e->button)
            e->button->setEnabled(on);
        e->frame->greyed = !on;
        e->frame->update();
    }
}

// A linear search where the first match wins when names repeat; -1 when the name is absent.
int PropertyGrid::indexOf(const QString &name) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->row.name == name)
            return i;
    return -1;
}

QStringList PropertyGrid::rowNames() const
{
    QStringList out;
    for (const Entry *e : m_entries)
        out << e->row.name;
    return out;
}

QString PropertyGrid::caption(const QString &rowName) const
{
    const int i = indexOf(rowName);
    return i < 0 ? QString() : m_entries[i]->row.caption;
}

QString PropertyGrid::field(const QString &rowName) const
{
    const int i = indexOf(rowName);
    return i < 0 ? QString() : m_entries[i]->row.field;
}

QString PropertyGrid::rowOfField(const QString &field) const
{
    // Field names compare without case; rows with no field are skipped.
    for (const Entry *e : m_entries)
        if (!e->row.field.isEmpty() && e->row.field.compare(field, Qt::CaseInsensitive) == 0)
            return e->row.name;
    return {};
}

bool PropertyGrid::isCategory(const QString &rowName) const
{
    const int i = indexOf(rowName);
    return i >= 0 && m_entries[i]->kind == RowFrame::Kind::Category;
}

bool PropertyGrid::isRowVisible(const QString &rowName) const
{
    const int i = indexOf(rowName);
    if (i < 0)
        return false;
    const Entry *e = m_entries[i];
    if (e->kind == RowFrame::Kind::Row && !e->row.visible)
        return false;
    // Categories and parents have parent -1 and count as visible once found.
    return e->parent < 0 || m_entries[e->parent]->expanded;
}

QWidget *PropertyGrid::editor(const QString &rowName) const
{
    const int i = indexOf(rowName);
    return i < 0 ? nullptr : m_entries[i]->editor;
}

QString PropertyGrid::editorText(const QString &rowName) const
{
    const int i = indexOf(rowName);
    if (i < 0)
        return {};
    const Entry *e = m_entries[i];
    // A memo is asked first, since its line shows only the flattened text.
    if (auto *memo = qobject_cast<MemoEdit *>(e->editor))
        return memo->text();
    return e->line ? e->line->text() : QString();
}

QString PropertyGrid::hint(const QString &rowName) const
{
    const int i = indexOf(rowName);
    return i < 0 ? QString() : m_entries[i]->row.hint;
}

QString PropertyGrid::focusedRow() const
{
    for (const Entry *e : m_entries)
        if (e->editor && (e->editor->hasFocus() || (e->line && e->line->hasFocus())))
            return e->row.name;
    return {};
}

void PropertyGrid::setExpanded(const QString &parentName, bool expanded)
{
    const int i = indexOf(parentName);
    if (i < 0 || m_entries[i]->kind != RowFrame::Kind::Parent)
        return;
    m_entries[i]->expanded = expanded;
    m_entries[i]->frame->expanded = expanded;
    m_entries[i]->frame->update();
    updateVisibility();
}

bool PropertyGrid::isExpanded(const QString &parentName) const
{
    const int i = indexOf(parentName);
    return i >= 0 && m_entries[i]->expanded;
}

void PropertyGrid::updateVisibility()
{
    for (Entry *e : std::as_const(m_entries)) {
        if (e->kind != RowFrame::Kind::Row)
            continue;
        // Categories and parents always stay shown; a row needs its own visible flag and an
        // unfolded parent.
        const bool shown = e->row.visible && (e->parent < 0 || m_entries[e->parent]->expanded);
        e->frame->setVisible(shown);
    }
}

void PropertyGrid::setDropDownItems(const QString &rowName, const QStringList &items)
{
    const int i = indexOf(rowName);
    if (i < 0)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(m_entries[i]->editor)) {
        // clear and addItems emit editTextChanged, so m_loading is raised and then restored to its
        // previous value, which also allows nesting inside reload.
        const bool was = m_loading;
        m_loading = true;
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(items);
        // Restores the text that clear removed.
        combo->setEditText(text);
        m_loading = was;
    }
}

QStringList PropertyGrid::dropDownItems(const QString &rowName) const
{
    QStringList out;
    const int i = indexOf(rowName);
    if (i >= 0)
        if (auto *combo = qobject_cast<QComboBox *>(m_entries[i]->editor))
            for (int k = 0; k < combo->count(); ++k)
                out << combo->itemText(k);
    return out;
}

// Only values written with the row reach the list: what is typed and abandoned stays out.
void PropertyGrid::rememberPostedValues()
{
    // With no current row there is nothing to remember.
    if (!m_ds || !m_ds->isActive() || m_ds->recNo() < 0)
        return;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry *e = m_entries[i];
        // Only drop-down rows whose field exists in the dataset.
        if (e->row.editor != Editor::DropDown || m_ds->fieldIndex(e->row.field) < 0)
            continue;
        const QVariant v = m_ds->value(e->row.field);
        if (v.isValid() && !v.isNull())
            rememberDropDownValue(i, v.toString());
    }
}

// A value taken into the note file goes to the top of the list, for this run only.
void PropertyGrid::rememberDropDownValue(int index, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(m_entries[index]->editor);
    if (!combo || text.trimmed().isEmpty())
        return;
    const bool was = m_loading;
    m_loading = true;
    const int at = combo->findText(text, Qt::MatchExactly);
    // At 0 the value is already on top; otherwise an existing copy moves and a new one is
    // inserted: [A, B, C] after posting C becomes [C, A, B].
    if (at != 0) {
        if (at > 0)
            combo->removeItem(at);
        combo->insertItem(0, text);
    }
    // Removing and inserting items can change the edit text, so it is set back.
    combo->setEditText(text);
    m_loading = was;
}

void PropertyGrid::focusRow(const QString &rowName)
{
    const int i = indexOf(rowName);
    if (i < 0 || !m_entries[i]->editor)
        return;
    Entry *e = m_entries[i];
    // The parent is unfolded first, so the frame is visible when it is scrolled into view.
    if (e->parent >= 0 && !m_entries[e->parent]->expanded)
        setExpanded(m_entries[e->parent]->row.name, true);
    ensureWidgetVisible(e->frame, 0, 0);
    // The text part is preferred, so the caret lands in the line of a combo or memo.
    QWidget *target = e->line ? static_cast<QWidget *>(e->line) : e->editor;
    target->setFocus(Qt::OtherFocusReason);
    if (e->line)
        e->line->selectAll();
}

void PropertyGrid::focusNextRow(int fromIndex)
{
    for (int i = fromIndex + 1; i < m_entries.size(); ++i) {
        Entry *e = m_entries[i];
        // Categories have no editor and are skipped by the next test; rows under folded parents
        // fail isRowVisible.
        if (e->kind == RowFrame::Kind::Parent && !e->expanded)
            continue;
        if (e->editor && isRowVisible(e->row.name)) {
            focusRow(e->row.name);
            return;
        }
    }
}

void PropertyGrid::reload()
{
    // While write changes the dataset, the signals that change raises do not overwrite the editor
    // being typed into.
    if (m_writing)
        return;
    const bool was = m_loading;
    m_loading = true;
    const bool hasRow = m_ds && m_ds->isActive() && m_ds->recNo() >= 0;
    for (Entry *e : std::as_const(m_entries)) {
        if (!e->editor)
            continue;
        QString text;
        // 32767 is QLineEdit's default limit and stays in force when there is no row or field.
        int maxLength = 32767;
        if (hasRow) {
            const int col = m_ds->fieldIndex(e->row.field);
            if (col >= 0) {
                const QVariant v = m_ds->value(col);
                text = v.isValid() ? v.toString() : QString();
                const fb::Column &c = m_ds->columns()[size_t(col)];
                // Text columns are UTF-8: the declared length in characters.
                if (c.kind == fb::Column::Kind::Text && c.length >= 4)
                    maxLength = int(c.length / 4);
            }
        }
        if (auto *memo = qobject_cast<MemoEdit *>(e->editor)) {
            memo->setText(text);
        } else if (auto *combo = qobject_cast<QComboBox *>(e->editor)) {
            combo->lineEdit()->setMaxLength(maxLength);
            combo->setEditText(text);
        } else if (e->line) {
            // Masked lines are left out because the mask sets their length.
            if (e->row.editor != Editor::Masked)
                e->line->setMaxLength(maxLength);
            e->line->setText(text);
            e->line->setCursorPosition(0);
        }
    }
    m_loading = was;
}

void PropertyGrid::write(int index, const QString &text)
{
    // Values set by reload or by list updates never go back to the dataset.
    if (m_loading || !m_ds)
        return;
    Entry *e = m_entries[index];
    QString value = text;
    // An input mask keeps its literals; with no digit typed the field is empty.
    if (e->row.editor == Editor::Masked &&
        std::none_of(value.cbegin(), value.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        value.clear();
    // When runGuarded returns false, reload puts the editors back to the dataset's values.
    const bool ok = runGuarded(this, [&] {
        m_writing = true;
        // Clears m_writing on every way out of the lambda, the early return included.
        struct Reset
        {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{m_writing};
        if (!m_ds->isActive())
            return;
        if (!m_ds->isEditing())
            m_ds->edit();
        // Empty text is stored as a null value.
        m_ds->setValue(e->row.field, value.isEmpty() ? QVariant() : QVariant(value));
    });
    if (ok)
        Q_EMIT editValueChanged(e->row.field);
    else
        reload();
}

bool PropertyGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        for (int i = 0; i < m_entries.size(); ++i) {
            Entry *e = m_entries[i];
            // Matches either the text part or the editor itself; the combo gets its keys first.
            if (e->line != watched && e->editor != watched)
                continue;
            // Consumed, so the editor does not act on Enter as well.
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                focusNextRow(i);
                return true;
            }
            if (ke->key() == Qt::Key_Delete && e->row.editor == Editor::Masked &&
                !e->line->isReadOnly() && e->line->isEnabled()) {
                // clear does not emit textEdited, so the empty value is written explicitly.
                e->line->clear();
                write(i, QString());
                return true;
            }
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace ks
