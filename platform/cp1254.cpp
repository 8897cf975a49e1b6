/*
 * Converts between QString and code page 1254 bytes with a built-in table. Decoding maps each byte
 * to one character: bytes below 0x80 unchanged, 0x80–0x9F from a table, and the rest Latin-1
 * except six letters. Encoding uses a reverse table built once from that same decoding.
 */
#include "platform/cp1254.h"

#include <QHash>

namespace ks {

namespace {

// 0x80..0x9F; undefined positions keep their C1 control.
constexpr char16_t kHigh80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

// 0xA0..0xFF is Latin-1 except the six Turkish letters.
char16_t byteToUnicode(unsigned char b)
{
    // Bytes below 0x80 fall through the switch and come back unchanged.
    if (b >= 0x80 && b <= 0x9F)
        return kHigh80[b - 0x80];
    switch (b) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return b;
    }
}

const QHash<char16_t, char> &reverseTable()
{
    // The reverse table is built once from the forward mapping, so the two directions cannot
    // disagree. Characters below 0x80 are never looked up here.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0x80; b <= 0xFF; ++b)
            t.insert(byteToUnicode(static_cast<unsigned char>(b)), static_cast<char>(b));
        return t;
    }();
    return table;
}

} // namespace

QByteArray toCp1254(const QString &text)
{
    QByteArray out;
    // Each character gives at most one byte, so the reserve never needs to grow.
    out.reserve(text.size());
    const auto &table = reverseTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        // A Latin-1 character whose byte was given to a Turkish letter, such as U+00D0, is not in
        // the table and becomes '?'.
        out.append(table.value(c, '?'));
    }
    return out;
}

QString fromCp1254(const QByteArray &bytes)
{
    // One character per byte, so the string has exactly as many characters as there are input
    // bytes.
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(byteToUnicode(static_cast<unsigned char>(bytes.at(i))));
    return out;
}

} // namespace ks
