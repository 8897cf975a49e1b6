/*
 * Implements the two message sinks. BoxMessages opens modal QMessageBox dialogs. ScriptedMessages
 * installs itself in a Services object for its lifetime, records each request and answers
 * questions from its queue.
 */
#include "platform/messages.h"

#include "platform/services.h"

#include <QMessageBox>

namespace ks {

namespace {

QMessageBox::Icon boxIcon(Messages::Icon icon)
{
    switch (icon) {
    case Messages::Information:
        return QMessageBox::Information;
    case Messages::Warning:
        return QMessageBox::Warning;
    case Messages::Error:
        return QMessageBox::Critical;
    case Messages::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Messages::Answer BoxMessages::askQuestion(QWidget *parent, const QString &text,
                                          const QString &caption, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Enter picks Yes and Escape picks No; any other result, such as closing the box, counts as
    // No.
    return box.exec() == QMessageBox::Yes ? Yes : No;
}

// The kind is ignored, so every box with an OK button looks the same apart from the icon passed
// in.
void BoxMessages::show(Kind, QWidget *parent, const QString &text, const QString &caption,
                       Icon icon)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

ScriptedMessages::ScriptedMessages(Services &services)
    : m_services(services), m_previous(&services.messages())
{
    m_services.setMessages(this);
}

ScriptedMessages::~ScriptedMessages()
{
    // The previous sink is restored only while this one is still installed, so a sink installed
    // later is not overwritten.
    if (&m_services.messages() == this)
        m_services.setMessages(m_previous);
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out.append(s.text);
    return out;
}

Messages::Answer ScriptedMessages::askQuestion(QWidget *, const QString &text,
                                               const QString &caption, Icon icon)
{
    m_shown.append({Kind::Ask, text, caption, icon});
    // The question is recorded before it is answered; once the queue is empty, every question gets
    // the default.
    return m_answers.isEmpty() ? m_default : m_answers.dequeue();
}

void ScriptedMessages::show(Kind kind, QWidget *, const QString &text, const QString &caption,
                            Icon icon)
{
    m_shown.append({kind, text, caption, icon});
}

} // namespace ks
