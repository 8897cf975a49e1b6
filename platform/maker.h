#pragma once

#include "platform/version.h"

#include <QString>

// Who makes the program and how to reach them: shown by the sign-in window, the about
// window and the main window's status bar, and used by the help links. One place, so
// every window shows the same address.
namespace ks::maker {

inline QString name()
{
    return QStringLiteral("Kavrin Yazılım");
}
inline QString nameCaps()
{
    return QStringLiteral("KAVRIN YAZILIM");
}
inline QString webAddress()
{
    return QStringLiteral("www.kavrinyazilim.com.tr");
}
inline QString webUrl()
{
    return QStringLiteral("http://www.kavrinyazilim.com.tr");
}
inline QString email()
{
    return QStringLiteral("destek@kavrinyazilim.com.tr");
}
inline QString phone()
{
    return QStringLiteral("0 (312) 555 01 05");
}
inline QString mobile()
{
    return QStringLiteral("0 (532) 555 01 05");
}

// The program's title in the task bar.
inline QString version()
{
    return QStringLiteral(KS_VERSION);
}
inline QString appTitle()
{
    return QStringLiteral("Kavrin Senet ") + version();
}
// The training video beside the program.
inline QString trainingVideo()
{
    return QStringLiteral("Tanitim.EXE");
}

} // namespace ks::maker
