#pragma once

#include <QByteArray>
#include <QString>

namespace ks {

// Windows Turkish code page 1254, the encoding of the settings files and of the
// remembered password. Our own table, so no codec plugin has to be present.

// Characters outside the code page become '?'. A surrogate pair gives one '?'.
QByteArray toCp1254(const QString &text);

// The five bytes the code page leaves undefined map to the C1 control with the
// same number, so every byte string round-trips.
QString fromCp1254(const QByteArray &bytes);

} // namespace ks
