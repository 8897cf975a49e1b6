#pragma once

#include <QList>
#include <QQueue>
#include <QString>

class QWidget;

namespace ks {

class Services;

// Every message box of the program goes through here, so that tests can answer
// questions and see what was shown without a modal box ever blocking.
class Messages
{
public:
    enum Icon { Information, Warning, Error, Question };
    enum Answer { Yes, No };
    enum class Kind { Ask, Inform, Warn, Error };

    virtual ~Messages() = default;

    // Yes/No question.
    Answer ask(QWidget *parent, const QString &text, const QString &caption, Icon icon = Question)
    {
        return askQuestion(parent, text, caption, icon);
    }
    // Boxes with an OK button; they differ only in the usual icon.
    void inform(QWidget *parent, const QString &text, const QString &caption,
                Icon icon = Information)
    {
        show(Kind::Inform, parent, text, caption, icon);
    }
    void warn(QWidget *parent, const QString &text, const QString &caption, Icon icon = Warning)
    {
        show(Kind::Warn, parent, text, caption, icon);
    }
    void error(QWidget *parent, const QString &text, const QString &caption, Icon icon = Error)
    {
        show(Kind::Error, parent, text, caption, icon);
    }

protected:
    virtual Answer askQuestion(QWidget *parent, const QString &text, const QString &caption,
                               Icon icon) = 0;
    virtual void show(Kind kind, QWidget *parent, const QString &text, const QString &caption,
                      Icon icon) = 0;
};

// Real boxes: QMessageBox with Yes/No or OK, text, caption and icon as given.
class BoxMessages : public Messages
{
protected:
    Answer askQuestion(QWidget *parent, const QString &text, const QString &caption,
                       Icon icon) override;
    void show(Kind kind, QWidget *parent, const QString &text, const QString &caption,
              Icon icon) override;
};

// For tests: answers questions from a queue (then the default answer, No unless
// set) and records every box. Stands in the given services while it lives.
class ScriptedMessages : public Messages
{
public:
    struct Shown
    {
        Kind kind;
        QString text;
        QString caption;
        Icon icon;
    };

    explicit ScriptedMessages(Services &services);
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    void enqueue(Answer answer) { m_answers.enqueue(answer); }
    void setDefaultAnswer(Answer answer) { m_default = answer; }
    qsizetype pendingAnswers() const { return m_answers.size(); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

protected:
    Answer askQuestion(QWidget *parent, const QString &text, const QString &caption,
                       Icon icon) override;
    void show(Kind kind, QWidget *parent, const QString &text, const QString &caption,
              Icon icon) override;

private:
    QQueue<Answer> m_answers;
    Answer m_default = No;
    QList<Shown> m_shown;
    Services &m_services;
    Messages *m_previous = nullptr;
};

} // namespace ks
