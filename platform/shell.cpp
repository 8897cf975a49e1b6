/*
 * Carries out shell requests through QDesktopServices and QProcess, and provides a recording shell
 * for tests. A file-local pointer decides which shell shell() returns. RecordingShell sets it to
 * itself on construction and puts the earlier one back on destruction, while setShell sets it
 * directly.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Null means shell() returns its static DesktopShell.
Shell *g_current = nullptr;

} // namespace

QUrl Shell::mailUrl(const QString &address, const QString &subject)
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(address.trimmed());
    if (!subject.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(u"subject"_s, subject);
        url.setQuery(query);
    }
    return url;
}

bool DesktopShell::openUrl(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopShell::openFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // Executables are started detached, with their own folder as the working directory. Other
    // files go to whatever the desktop associates with them.
    if (info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool DesktopShell::exploreFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool DesktopShell::mailTo(const QString &address, const QString &subject)
{
    return QDesktopServices::openUrl(mailUrl(address, subject));
}

RecordingShell::RecordingShell() : m_previous(g_current)
{
    setShell(this);
}

RecordingShell::~RecordingShell()
{
    if (g_current == this)
        setShell(m_previous);
}

bool RecordingShell::openUrl(const QUrl &url)
{
    // opened is worked out from the arguments alone. It needs a valid URL here, an existing file
    // or folder below, and a non-blank address for mail.
    m_calls.append({Kind::Url, url.toString(), QString(), url.isValid()});
    return m_calls.last().opened;
}

bool RecordingShell::openFile(const QString &path)
{
    m_calls.append({Kind::File, path, QString(), QFileInfo(path).isFile()});
    return m_calls.last().opened;
}

bool RecordingShell::exploreFolder(const QString &path)
{
    m_calls.append({Kind::Folder, path, QString(), QFileInfo(path).isDir()});
    return m_calls.last().opened;
}

bool RecordingShell::mailTo(const QString &address, const QString &subject)
{
    m_calls.append({Kind::Mail, address, subject, !address.trimmed().isEmpty()});
    return m_calls.last().opened;
}

Shell &shell()
{
    static DesktopShell real;
    // Created on first call and kept for the process.
    return g_current ? *g_current : real;
}

void setShell(Shell *instance)
{
    g_current = instance;
}

} // namespace ks
