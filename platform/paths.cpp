/*
 * Locates the program, its settings folder and the files in it, matching each path component
 * without regard to case. resolveCaseInsensitive walks a relative name one component at a time.
 * resolveComponent lists each folder and picks the entry whose caseFoldKey equals the wanted one,
 * and joinPath glues the pieces together with single slashes.
 */
#include "platform/paths.h"

#include "platform/formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

QString &programDirOverride()
{
    static QString dir;
    return dir;
}

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

QString resolveComponent(const QString &dir, const QString &name)
{
    const QString exact = joinPath(dir, name);
    if (name == u"."_s || name == u".."_s)
        return exact;
    const QString key = caseFoldKey(name);
    QStringList matches;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (caseFoldKey(entry) == key)
            matches.append(entry);
    // When nothing matches, or the folder is missing, the name stays as given, so a file about to
    // be created keeps the spelling asked for.
    if (matches.isEmpty())
        return exact;
    // With "Acilis.ini" and "ACILIS.INI" both present, "ACILIS.INI" sorts first and is taken.
    std::sort(matches.begin(), matches.end()); // byte order: the same pick for every spelling
    return joinPath(dir, matches.first());
}

} // namespace

QString programDir()
{
    if (!programDirOverride().isEmpty())
        return programDirOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, the folder of the running executable as /proc/self/exe points
    // to it.
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath().section(u'/', 0, -2);
}

void setProgramDirForTests(const QString &dir)
{
    programDirOverride() = dir;
}

QString settingsDir()
{
    return joinPath(programDir(), u"Ayarlar"_s);
}

QString settingsFile(const QString &name)
{
    return resolveCaseInsensitive(settingsDir(), name);
}

QString resolveCaseInsensitive(const QString &dir, const QString &fileName)
{
    QString path = dir;
    QString part;
    // Running up to size() flushes the last component. Empty components from doubled or leading
    // separators are skipped, and each component is looked up in the folder resolved so far.
    for (qsizetype i = 0; i <= fileName.size(); ++i) {
        if (i < fileName.size() && !isSeparator(fileName.at(i))) {
            part.append(fileName.at(i));
            continue;
        }
        if (!part.isEmpty())
            path = resolveComponent(path, part);
        part.clear();
    }
    return path;
}

QString joinPath(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    qsizetype end = a.size();
    // Trailing separators are stripped but a lone root "/" is kept, so joinPath("/", "x") gives
    // "/x" and joinPath("a/", "/b") gives "a/b".
    while (end > 1 && isSeparator(a.at(end - 1)))
        --end;
    qsizetype start = 0;
    while (start < b.size() && isSeparator(b.at(start)))
        ++start;
    const QStringView left = QStringView(a).left(end);
    const bool leftIsRoot = left.size() == 1 && isSeparator(left.at(0));
    return left + (leftIsRoot ? QString() : u"/"_s) + QStringView(b).mid(start);
}

bool isBareFileName(const QString &name)
{
    static const QString refused = u"/\\:*?\"<>|"_s;
    if (name.isEmpty() || name.contains(u".."_s))
        return false;
    bool meaningful = false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c) ||
            c.category() == QChar::Other_Control)
            return false;
        if (c != u' ' && c != u'.')
            meaningful = true;
    }
    // A name made only of blanks and dots, such as " . ", is refused.
    return meaningful;
}

} // namespace ks
