/*
 * Builds a two-column form in which each row pairs a caption label with an editor chosen by the
 * row's kind, and keeps the editors in step with a dataset's current row. reload pushes field
 * values into the editors while m_loading is set, and write returns early during that time. User
 * changes go through write, which puts the dataset into edit state if needed, sets the value and
 * emits edited. Rows are appended with addRow, and finish is called after the last one; setDataset
 * connects scrolling, reset and return-to-browse to reload. An event filter on each editor turns
 * Enter and plain Tab into a move to the next shown, writable row, and Delete on flagged masked
 * rows into clearing the value.
 */
#include "widgets/recordgrid.h"

#include "data/dataset.h"
#include "platform/errorhandler.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// A long text in a drop-down box: the line shows it, the button opens a memo under it and
// closing the memo takes its text.
class MemoBox : public QWidget
{
public:
    explicit MemoBox(QWidget *parent) : QWidget(parent)
    {
        auto *h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        m_line = new QLineEdit(this);
        m_line->setReadOnly(true);
        m_button = new QToolButton(this);
        m_button->setArrowType(Qt::DownArrow);
        m_button->setFocusPolicy(Qt::NoFocus);
        h->addWidget(m_line, 1);
        h->addWidget(m_button);
        // Focusing the box, as focusField does, focuses the read-only line, which is the widget
        // RecordGrid filters for keys.
        setFocusProxy(m_line);
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::Box);
        auto *v = new QVBoxLayout(m_popup);
        v->setContentsMargins(1, 1, 1, 1);
        m_memo = new QPlainTextEdit(m_popup);
        v->addWidget(m_memo);
        // The box filters its own Qt::Popup frame, so a hide from any cause, including a click
        // outside, commits the memo text.
        m_popup->installEventFilter(this);
        connect(m_button, &QToolButton::clicked, this, [this] { openPopup(); });
    }
    // Called with the new text only when closing the memo changed it; if it is unset, the change
    // stays in the box and is not reported.
    std::function<void(const QString &)> onCommit;

    QString text() const { return m_text; }
    void setText(const QString &t)
    {
        m_text = t;
        // The line is a one-line preview: "a\nb" shows as "a b", while m_text keeps the newline.
        m_line->setText(QString(t).replace(u'\n', u' '));
        m_line->setCursorPosition(0);
    }
    QLineEdit *line() const { return m_line; }
    void openPopup()
    {
        m_memo->setPlainText(m_text);
        // Places the popup directly under the box in global coordinates, as wide as the box and
        // 120 pixels tall.
        m_popup->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(width(), 120)));
        m_popup->show();
        m_memo->setFocus();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_popup && event->type() == QEvent::Hide) {
            const QString t = m_memo->toPlainText();
            // Opening and closing the memo without changing it commits nothing.
            if (t != m_text) {
                setText(t);
                if (onCommit)
                    onCommit(t);
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QString m_text;
    QLineEdit *m_line;
    QToolButton *m_button;
    QFrame *m_popup;
    QPlainTextEdit *m_memo;
};

// Returns the line edit that receives keys for an editor: the inner line for a memo, the editor
// itself for a line edit, and null for a check box. MemoBox has no Q_OBJECT, so it is found with
// dynamic_cast.
QLineEdit *lineOf(QWidget *editor)
{
    if (auto *m = dynamic_cast<MemoBox *>(editor))
        return m->line();
    return qobject_cast<QLineEdit *>(editor);
}

} // namespace

RecordGrid::RecordGrid(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(this);
    g->setContentsMargins(1, 1, 1, 1);
    g->setHorizontalSpacing(0);
    g->setVerticalSpacing(1);
    // Captions get at least 120 pixels; the editor column takes all extra width.
    g->setColumnMinimumWidth(0, 120);
    g->setColumnStretch(1, 1);
}

void RecordGrid::addRow(const Row &row)
{
    auto *g = static_cast<QGridLayout *>(layout());
    // The row index is the entry count, so grid rows follow add order, and the lambdas below
    // capture it to find their entry later.
    const int index = int(m_entries.size());
    auto *label = new QLabel(row.caption, this);
    label->setObjectName(row.name);
    label->setAutoFillBackground(true);
    label->setContentsMargins(4, 0, 4, 0);
    QPalette lp = label->palette();
    lp.setColor(QPalette::Window, QColor(243, 244, 246));
    if (row.redCaption)
        lp.setColor(QPalette::WindowText, QColor(200, 0, 0));
    // Set after the red colour, so a read-only row is grey even when redCaption is true.
    if (row.kind == Kind::ReadOnly)
        lp.setColor(QPalette::WindowText, QColor(140, 140, 140));
    label->setPalette(lp);

    QWidget *editor = nullptr;
    switch (row.kind) {
    case Kind::Check: {
        auto *c = new QCheckBox(this);
        connect(c, &QCheckBox::clicked, this,
                [this, index](bool on) { write(index, on ? u"True"_s : u"False"_s); });
        editor = c;
        break;
    }
    case Kind::Memo: {
        auto *m = new MemoBox(this);
        m->onCommit = [this, index](const QString &t) { write(index, t); };
        editor = m;
        break;
    }
    // Covers Text, Masked, Password and ReadOnly, all as line edits.
    default: {
        auto *e = new QLineEdit(this);
        if (row.kind == Kind::Masked)
            e->setInputMask(row.mask);
        if (row.kind == Kind::Password)
            e->setEchoMode(QLineEdit::Password);
        if (row.kind == Kind::ReadOnly) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            QPalette ep = e->palette();
            ep.setColor(QPalette::Base, ep.color(QPalette::Window));
            e->setPalette(ep);
        }
        // textEdited fires only for user edits, not for setText in reload.
        connect(e, &QLineEdit::textEdited, this, [this, index, e] {
            const Row &r = m_entries[index].row;
            // Password text is never written; the typed text stays in the editor for text() to
            // return.
            if (r.kind == Kind::Password) {
                Q_EMIT edited(r.field);
                return;
            }
            QString t = e->text();
            // An emptied mask leaves only its brackets and dash: nothing was typed.
            if (r.kind == Kind::Masked && !e->hasAcceptableInput() &&
                !t.contains(QRegularExpression(u"\\d"_s)))
                t.clear();
            // An emptied editor writes a null QVariant rather than an empty string.
            write(index, t.isEmpty() ? QVariant() : QVariant(t));
        });
        editor = e;
        break;
    }
    }
    editor->setObjectName(row.name + u"Editor"_s);
    editor->setMinimumHeight(21);
    // The filter goes on the widget that actually gets key presses.
    if (QLineEdit *line = lineOf(editor))
        line->installEventFilter(this);
    else
        editor->installEventFilter(this);
    g->addWidget(label, index, 0);
    g->addWidget(editor, index, 1);
    // Hidden rows still take a grid row and an entry, so grid rows and m_entries indices stay
    // aligned.
    label->setVisible(row.shown);
    editor->setVisible(row.shown);
    m_entries.push_back(Entry{row, label, editor});
}

void RecordGrid::finish()
{
    auto *g = static_cast<QGridLayout *>(layout());
    // Stretches the row after the last one to push the rows to the top; a later addRow would land
    // in that stretched row.
    g->setRowStretch(g->rowCount(), 1);
}

void RecordGrid::setDataset(Dataset *dataset)
{
    m_ds = dataset;
    connect(dataset, &Dataset::scrolled, this, &RecordGrid::reload);
    connect(dataset, &Dataset::rowsReset, this, &RecordGrid::reload);
    // Reloads only when the state becomes Browse, so editors show the stored values again.
    connect(dataset, &Dataset::stateChanged, this, [this] {
        if (m_ds->state() == Dataset::State::Browse)
            reload();
    });
    reload();
}

void RecordGrid::reload()
{
    if (!m_ds)
        return;
    m_loading = true;
    // With no active dataset or no current row, every editor is emptied.
    const bool haveRow = m_ds->isActive() && m_ds->recNo() >= 0;
    for (Entry &e : m_entries) {
        const QVariant v =
            haveRow && m_ds->hasField(e.row.field) ? m_ds->value(e.row.field) : QVariant();
        const QString text = v.isValid() ? v.toString() : QString();
        switch (e.row.kind) {
        case Kind::Check:
            static_cast<QCheckBox *>(e.editor)->setChecked(text == u"True"_s);
            break;
        case Kind::Memo:
            static_cast<MemoBox *>(e.editor)->setText(text);
            break;
        case Kind::Password: {
            // What is stored is a hash: never shown, never put back into the editor.
            auto *line = static_cast<QLineEdit *>(e.editor);
            line->clear();
            // Only a placeholder hints that a value is stored; an empty stored value leaves no
            // placeholder.
            line->setPlaceholderText(text.isEmpty() ? QString() : u"(kayıtlı şifre korunur)"_s);
            break;
        }
        default:
            static_cast<QLineEdit *>(e.editor)->setText(text);
            static_cast<QLineEdit *>(e.editor)->setCursorPosition(0);
        }
    }
    m_loading = false;
}

int RecordGrid::indexOf(const QString &field) const
{
    // Matches case-insensitively; with duplicate fields the first row wins, and -1 means no match.
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].row.field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList RecordGrid::fields() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out << e.row.field;
    return out;
}

QWidget *RecordGrid::editor(const QString &field) const
{
    const int i = indexOf(field);
    return i < 0 ? nullptr : m_entries[i].editor;
}

QLabel *RecordGrid::captionLabel(const QString &field) const
{
    const int i = indexOf(field);
    return i < 0 ? nullptr : m_entries[i].label;
}

bool RecordGrid::isShown(const QString &field) const
{
    const int i = indexOf(field);
    // An unknown field counts as not shown.
    return i >= 0 && m_entries[i].row.shown;
}

// Returns the memo's full text rather than its one-line preview, and "True" or "False" for a check
// box; an unknown field gives an empty string.
QString RecordGrid::text(const QString &field) const
{
    QWidget *e = editor(field);
    if (auto *m = dynamic_cast<MemoBox *>(e))
        return m->text();
    if (auto *c = qobject_cast<QCheckBox *>(e))
        return c->isChecked() ? u"True"_s : u"False"_s;
    if (auto *l = qobject_cast<QLineEdit *>(e))
        return l->text();
    return {};
}

void RecordGrid::write(int index, const QVariant &value)
{
    // Drops writes during reload, with no dataset, or while the dataset is inactive.
    if (m_loading || !m_ds || !m_ds->isActive())
        return;
    const QString field = m_entries[index].row.field;
    runGuarded(this, [&] {
        if (!m_ds->isEditing())
            m_ds->edit();
        m_ds->setValue(field, value);
    });
    Q_EMIT edited(field);
}

void RecordGrid::focusField(const QString &field)
{
    const int i = indexOf(field);
    if (i < 0)
        return;
    QWidget *e = m_entries[i].editor;
    // No shown or read-only check here, unlike focusNext, so a hidden row's editor can still be
    // asked for focus.
    e->setFocus(Qt::OtherFocusReason);
    if (QLineEdit *line = lineOf(e))
        line->selectAll();
}

void RecordGrid::focusNext(int from)
{
    // If no later row is shown and writable, nothing happens and focus stays put.
    for (int i = from + 1; i < m_entries.size(); ++i) {
        const Entry &e = m_entries[i];
        if (e.row.shown && e.row.kind != Kind::ReadOnly) {
            focusField(e.row.field);
            return;
        }
    }
}

bool RecordGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled; every other event passes on unchanged.
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    for (int i = 0; i < m_entries.size(); ++i) {
        QWidget *e = m_entries[i].editor;
        if (watched != e && watched != lineOf(e))
            continue;
        // Tab with a modifier, such as Shift+Tab, falls through to normal handling. For example,
        // Tab in row 2 with row 3 hidden and row 4 read-only focuses row 5.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)) {
            focusNext(i);
            return true;
        }
        // Without deleteClears, or while the grid is disabled, Delete falls through to the line
        // edit's normal one-character delete.
        if (key->key() == Qt::Key_Delete && m_entries[i].row.kind == Kind::Masked &&
            m_entries[i].row.deleteClears && isEnabled()) {
            static_cast<QLineEdit *>(e)->clear();
            // Writes null, the same value an emptied mask writes on edit.
            write(i, QVariant());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ks
