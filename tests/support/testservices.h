#pragma once

#include "platform/messages.h"
#include "platform/services.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace ks::test {

// A file chooser that asks a function, standing in the given services while it lives.
class FunctionFiles : public FileChooser
{
public:
    using Function = std::function<QString(QWidget *parent)>;
    FunctionFiles(Services &services, Function f)
        : m_services(services), m_previous(&services.files()), m_f(std::move(f))
    {
        m_services.setFiles(this);
    }
    ~FunctionFiles() override
    {
        if (&m_services.files() == this)
            m_services.setFiles(m_previous);
    }
    FunctionFiles(const FunctionFiles &) = delete;
    FunctionFiles &operator=(const FunctionFiles &) = delete;

    void set(Function f) { m_f = std::move(f); }
    QList<Request> requests;

    QString openFile(QWidget *parent, const Request &r) override
    {
        requests.append(r);
        return m_f ? m_f(parent) : QString();
    }
    QString saveFile(QWidget *parent, const Request &r) override
    {
        requests.append(r);
        return m_f ? m_f(parent) : QString();
    }

private:
    Services &m_services;
    FileChooser *m_previous;
    Function m_f;
};

// Real modal boxes, answered by a key press once they are up: the focus leaves the window
// under the box as it does for the user. Questions are answered Yes; every text is recorded.
class ModalMessages : public Messages
{
public:
    explicit ModalMessages(Services &services)
        : m_services(services), m_previous(&services.messages())
    {
        m_services.setMessages(this);
    }
    ~ModalMessages() override
    {
        if (&m_services.messages() == this)
            m_services.setMessages(m_previous);
    }
    ModalMessages(const ModalMessages &) = delete;
    ModalMessages &operator=(const ModalMessages &) = delete;

    QStringList texts;

protected:
    Answer askQuestion(QWidget *parent, const QString &text, const QString &caption, Icon) override
    {
        texts.append(text);
        return run(parent, text, caption, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? Yes
                   : No;
    }
    void show(Kind, QWidget *parent, const QString &text, const QString &caption, Icon) override
    {
        texts.append(text);
        run(parent, text, caption, QMessageBox::Ok);
    }

private:
    static int run(QWidget *parent, const QString &text, const QString &caption,
                   QMessageBox::StandardButtons buttons)
    {
        QMessageBox box(QMessageBox::Warning, caption, text, buttons, parent);
        box.setDefaultButton(buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes
                                                                : QMessageBox::Ok);
        QPointer<QMessageBox> guard(&box);
        QTimer::singleShot(50, &box, [guard] {
            if (guard)
                QTest::keyClick(guard.data(), Qt::Key_Return);
        });
        const int answer = box.exec();
        // The window under the box becomes active again, as the desktop does it.
        if (parent)
            QApplication::setActiveWindow(parent->window());
        return answer;
    }

    Services &m_services;
    Messages *m_previous;
};

} // namespace ks::test
