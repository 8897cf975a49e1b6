#pragma once

#include <QString>

namespace ks {

// The reversible 6-bit text encoding of the remembered password (SIFRE in
// Acilis.ini). Works on the code page 1254 bytes of the text, symbols
// 0-9 A-Z a-z + /, no padding: "abc" -> "OM9Z", "a" -> "OG".
QString encodePassword(const QString &password);
// Stops at the first character outside the alphabet, keeping what it produced.
QString decodePassword(const QString &encoded);

} // namespace ks
