/*
 * MemoEdit keeps a multi-line text in m_text while a read-only, borderless line shows it flattened
 * to one line, and a Qt::Popup frame holds a plain-text editor for changing it. openPopup reloads
 * the editor from m_text and places the frame under the widget, or above it when the screen has no
 * room below. Only acceptPopup copies the editor's text back, and it emits textCommitted only when
 * that text differs. One event filter serves both the line and the editor, turning F4, Alt+Down,
 * Esc and Ctrl+Enter into open, reject and accept.
 */
#include "widgets/memoedit.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {
// "\r\n" is replaced before '\n' so a CRLF pair becomes one space: "a\r\nb\nc" gives "a b c".
QString oneLine(const QString &text)
{
    QString s = text;
    s.replace(u"\r\n"_s, u" "_s);
    s.replace(u'\n', u' ');
    return s;
}
} // namespace

MemoEdit::MemoEdit(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_line = new QLineEdit(this);
    // The line only displays; every change goes through the popup, so m_text stays the one value.
    m_line->setReadOnly(true);
    m_line->setFrame(false);
    m_line->installEventFilter(this);
    m_button = new QToolButton(this);
    m_button->setObjectName(u"dropDownButton"_s);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setAutoRaise(true);
    lay->addWidget(m_line, 1);
    lay->addWidget(m_button);
    // Focusing the MemoEdit puts focus on the line, where the key filter listens.
    setFocusProxy(m_line);
    connect(m_button, &QToolButton::clicked, this, &MemoEdit::openPopup);

    // Clicking outside a Qt::Popup hides it, which takes nothing, since only acceptPopup copies
    // the editor's text back.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::Box);
    auto *pl = new QVBoxLayout(m_popup);
    pl->setContentsMargins(2, 2, 2, 2);
    pl->setSpacing(2);
    m_memo = new QPlainTextEdit(m_popup);
    m_memo->setObjectName(u"memo"_s);
    m_memo->installEventFilter(this);
    pl->addWidget(m_memo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(u"Tamam"_s, m_popup);
    auto *cancel = new QPushButton(u"İptal"_s, m_popup);
    // Neither button becomes a default button that Enter could press, so Enter in the memo inserts
    // a line break; Ctrl+Enter accepts through the filter.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    pl->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &MemoEdit::acceptPopup);
    connect(cancel, &QPushButton::clicked, this, &MemoEdit::rejectPopup);
}

void MemoEdit::setText(const QString &text)
{
    // m_text keeps the line breaks; only the displayed line is flattened, and the cursor goes to 0
    // so its start is shown.
    m_text = text;
    m_line->setText(oneLine(text));
    m_line->setCursorPosition(0);
}

bool MemoEdit::isPopupOpen() const
{
    return m_popup->isVisible();
}

void MemoEdit::openPopup()
{
    if (!isEnabled())
        return;
    // The editor is refilled every time, so text dropped by an earlier cancel never comes back.
    m_memo->setPlainText(m_text);
    // At least 250 pixels wide: a 120-pixel widget gets a 250 by 160 popup.
    const int w = qMax(width(), 250);
    m_popup->resize(w, 160);
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect avail = s->availableGeometry();
        // With a widget top at 900 and a 160-pixel popup that does not fit below, the popup opens
        // at y 740, right above the widget.
        if (at.y() + m_popup->height() > avail.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        if (at.x() + w > avail.right())
            at.setX(avail.right() - w);
    }
    m_popup->move(at);
    m_popup->show();
    m_memo->setFocus();
}

void MemoEdit::acceptPopup()
{
    const QString text = m_memo->toPlainText();
    m_popup->hide();
    // Accepting unchanged text emits nothing, so listeners write only real changes.
    if (text != m_text) {
        setText(text);
        Q_EMIT textCommitted(text);
    }
    m_line->setFocus();
}

void MemoEdit::rejectPopup()
{
    m_popup->hide();
    m_line->setFocus();
}

bool MemoEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (watched == m_line && (ke->key() == Qt::Key_F4 || (ke->key() == Qt::Key_Down &&
                                                              ke->modifiers() & Qt::AltModifier))) {
            // Consumed, so the line never sees F4 or Alt+Down itself.
            openPopup();
            return true;
        }
        if (watched == m_memo && ke->key() == Qt::Key_Escape) {
            rejectPopup();
            return true;
        }
        // Only Ctrl+Enter accepts; a plain Enter stays a line break in the memo.
        if (watched == m_memo && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
            ke->modifiers() & Qt::ControlModifier) {
            acceptPopup();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride && watched == m_memo) {
        // Keys typed into the memo are text, not the main window's shortcuts.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MemoEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        m_button->setEnabled(isEnabled());
    QWidget::changeEvent(event);
}

} // namespace ks
