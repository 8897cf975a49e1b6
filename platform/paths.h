#pragma once

#include <QString>

namespace ks {

// The folder of the running executable; tests point it elsewhere.
QString programDir();
// An empty text restores the real program folder.
void setProgramDirForTests(const QString &dir);

// programDir() + "/Ayarlar".
QString settingsDir();
// A settings file inside Ayarlar, its name matched without regard to case, so that
// "Acilis.ini" and "acilis.ini" are one file. If none exists, the name as given.
QString settingsFile(const QString &name);

// dir joined with fileName, each component of fileName ('/' or '\\' separated)
// matched case-insensitively against what exists. Among several case variants
// the first in byte order is taken, so every spelling of a name finds the same
// file. Components that do not exist are kept as given.
QString resolveCaseInsensitive(const QString &dir, const QString &fileName);

// Joins with '/', without doubling separators at the seam.
QString joinPath(const QString &a, const QString &b);
template <typename... Rest>
QString joinPath(const QString &a, const QString &b, const Rest &...rest)
{
    return joinPath(joinPath(a, b), rest...);
}

// True for a plain file name that stays inside the folder it is joined to: not
// empty, no separators, no "..", no drive letter or other ':', no wildcard or
// other character Windows refuses, no control characters, not only blanks or dots.
bool isBareFileName(const QString &name);

} // namespace ks
