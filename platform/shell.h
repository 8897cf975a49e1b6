#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace ks {

// The desktop shell: web pages, documents and programs, folders, e-mail.
// Each call returns whether something was handed to the desktop.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual bool openUrl(const QUrl &url) = 0;
    // A program or a document; a missing file is not opened.
    virtual bool openFile(const QString &path) = 0;
    virtual bool exploreFolder(const QString &path) = 0;
    virtual bool mailTo(const QString &address, const QString &subject) = 0;

    // "mailto:address?subject=..." (no query when the subject is empty).
    static QUrl mailUrl(const QString &address, const QString &subject);
};

// Over QDesktopServices; executable files are started as programs.
class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;
    bool exploreFolder(const QString &path) override;
    bool mailTo(const QString &address, const QString &subject) override;
};

// For tests: records every request, opens nothing. Files and folders must exist
// to count as opened, like the real shell. Installs itself while it lives.
class RecordingShell : public Shell
{
public:
    enum class Kind { Url, File, Folder, Mail };
    struct Call
    {
        Kind kind;
        QString target; // URL text, path or address
        QString subject;
        bool opened;
    };

    RecordingShell();
    ~RecordingShell() override;
    RecordingShell(const RecordingShell &) = delete;
    RecordingShell &operator=(const RecordingShell &) = delete;

    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;
    bool exploreFolder(const QString &path) override;
    bool mailTo(const QString &address, const QString &subject) override;

    const QList<Call> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    QList<Call> m_calls;
    Shell *m_previous = nullptr;
};

// The process-wide instance; the desktop unless one was set.
Shell &shell();
// Not owned; nullptr restores the desktop.
void setShell(Shell *instance);

} // namespace ks
