/*
 * Converts a password to and from a 6-bit text form. Encoding takes the password's code page 1254
 * bytes and emits one alphabet symbol for every 6 bits. Decoding maps symbols back to bytes and
 * converts those bytes to text.
 */
#include "startup/passwordcodec.h"

#include "platform/cp1254.h"

namespace ks {

namespace {

// The index of a symbol is its 6-bit value; symbolValue performs the reverse mapping.
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

int symbolValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'Z')
        return 10 + (u - u'A');
    if (u >= u'a' && u <= u'z')
        return 36 + (u - u'a');
    if (u == u'+')
        return 62;
    if (u == u'/')
        return 63;
    // -1 marks any character outside the alphabet, which makes decodePassword stop.
    return -1;
}

} // namespace

QString encodePassword(const QString &password)
{
    QString out;
    unsigned int accumulator = 0;
    int bits = 0;
    for (const char byte : toCp1254(password)) {
        accumulator = (accumulator << 8) + static_cast<unsigned char>(byte);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.append(QLatin1Char(kAlphabet[accumulator >> bits]));
            accumulator &= (1u << bits) - 1;
        }
    }
    // Leftover bits are padded with zeros on the right. For "a" (byte 97), the first symbol is
    // 97>>2 = 24, which is 'O'; the 2 bits left hold 1, and 1<<4 = 16 gives 'G'.
    if (bits > 0)
        out.append(QLatin1Char(kAlphabet[accumulator << (6 - bits)]));
    return out;
}

QString decodePassword(const QString &encoded)
{
    QByteArray bytes;
    unsigned int accumulator = 0;
    int bits = 0;
    for (const QChar c : encoded) {
        const int value = symbolValue(c);
        if (value < 0)
            break;
        accumulator = accumulator * 64 + static_cast<unsigned int>(value);
        bits += 6;
        // Six-bit groups that do not complete a byte at the end are dropped, so the encoder's
        // padding disappears.
        if (bits >= 8) {
            bits -= 8;
            bytes.append(static_cast<char>((accumulator >> bits) & 0xFF));
            accumulator &= (1u << bits) - 1;
        }
    }
    return fromCp1254(bytes);
}

} // namespace ks
