/*
 * Formats and parses amounts, dates and letter case the Turkish way. Amounts pass through Kurus, a
 * sign plus the decimal digits of whole kuruş. roundToKurus reads a double through its 15-digit
 * decimal text and rounds on the third decimal, and fromKurus takes an exact integer.
 * formatKurusDigits then groups the digits and places the comma. Typed text goes the other way:
 * splitAmount checks the sign, comma and thousands groups, and parseAmount or parseAmountKurus
 * builds the number from the pieces.
 */
#include "platform/formats.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

constexpr char16_t kDottedCapitalI = 0x0130;
constexpr char16_t kDotlessSmallI = 0x0131;

// An amount rounded to whole kuruş: sign and the decimal digits of the kuruş count.
struct Kurus
{
    bool negative = false;
    QString digits; // no sign, no leading zeros, at least "0"
};

// Adds one to a decimal digit string, carrying through nines: "199" becomes "200" and "99" becomes
// "100".
void incrementDigits(QString &digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
    digits.prepend(u'1');
}

Kurus roundToKurus(double value)
{
    // NaN and infinities round to zero.
    if (!std::isfinite(value))
        return {false, u"0"_s};
    const double a = std::abs(value);
    // Below 1e12 fifteen significant digits still show the third decimal, so a
    // value typed as 1,005 rounds up as it reads. Above that the binary value rules.
    QString s = a < 1e12 ? QString::number(a, 'g', 15) : QString::number(a, 'f', 2);
    // Small values can still come out in exponent form, such as 1e-05; the fixed form then gives
    // "0.00".
    if (s.contains(u'e'))
        s = QString::number(a, 'f', 2);
    const qsizetype dot = s.indexOf(u'.');
    const QString whole = dot < 0 ? s : s.left(dot);
    // The zero padding guarantees a third fraction digit. For example, 1.005 gives whole "1" and
    // fraction "005000", so the digits are "100", and the '5' rounds them up to "101".
    const QString fraction = (dot < 0 ? QString() : s.mid(dot + 1)) + u"000"_s;
    Kurus k;
    k.digits = whole + fraction.left(2);
    if (fraction.at(2) >= u'5')
        incrementDigits(k.digits);
    while (k.digits.size() > 1 && k.digits.startsWith(u'0'))
        k.digits.remove(0, 1);
    // A value that rounds to zero, such as -0.004, is not marked negative, so "-0,00" never
    // appears.
    k.negative = value < 0 && k.digits != u"0"_s;
    return k;
}

QString groupThousands(const QString &digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes before each digit that starts a group of three counted from the right, so
        // "1234567" becomes "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(u'.');
        out.append(digits.at(i));
    }
    return out;
}

QString formatKurusDigits(const Kurus &k, bool trailingBlank)
{
    // Padding to three digits leaves at least one whole digit: 5 kuruş becomes "005" and then
    // "0,05".
    const QString digits = k.digits.rightJustified(3, u'0');
    QString out = groupThousands(digits.left(digits.size() - 2)) + u',' + digits.right(2);
    if (k.negative)
        out.prepend(u'-');
    if (trailingBlank)
        out.append(u' ');
    return out;
}

Kurus fromKurus(qint64 kurus)
{
    // Through unsigned so that the smallest qint64 negates safely.
    const quint64 magnitude = kurus < 0 ? 0 - static_cast<quint64>(kurus) : kurus;
    return {kurus < 0, QString::number(magnitude)};
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QLocale turkishLocale()
{
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

QString formatAmount(double value)
{
    return formatKurusDigits(roundToKurus(value), true);
}

QString formatAmountPlain(double value)
{
    return formatKurusDigits(roundToKurus(value), false);
}

QString formatKurus(qint64 kurus)
{
    return formatKurusDigits(fromKurus(kurus), true);
}

QString formatKurusPlain(qint64 kurus)
{
    return formatKurusDigits(fromKurus(kurus), false);
}

QString formatInteger(qint64 value)
{
    const Kurus k = fromKurus(value);
    return (k.negative ? u"-"_s : QString()) + groupThousands(k.digits);
}

qint64 toKurus(double value)
{
    const Kurus k = roundToKurus(value);
    bool ok = false;
    const qint64 magnitude = k.digits.toLongLong(&ok);
    // Digit strings beyond the qint64 range, as from 1e20, clamp to the smallest or largest
    // qint64.
    if (!ok)
        return k.negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return k.negative ? -magnitude : magnitude;
}

double roundAmount(double value)
{
    // Non-finite values come back unchanged, because toKurus would turn them into zero.
    if (!std::isfinite(value))
        return value;
    return static_cast<double>(toKurus(value)) / 100.0;
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : QString();
}

QString formatTime(const QTime &time)
{
    return time.isValid() ? time.toString(u"HH:mm:ss"_s) : QString();
}

std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression re(u"^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"_s);
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // QDate refuses impossible days, so a 31st of February yields no date.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

// An amount as typed: sign, the whole digits without their thousands dots, the fraction digits.
struct TypedAmount
{
    bool negative = false;
    QString whole, fraction;
};

std::optional<TypedAmount> splitAmount(const QString &text)
{
    TypedAmount a;
    QString t = text.trimmed();
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        a.negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    if (t.count(u',') > 1)
        return std::nullopt;
    const qsizetype comma = t.indexOf(u',');
    const QString whole = comma < 0 ? t : t.left(comma);
    a.fraction = comma < 0 ? QString() : t.mid(comma + 1);
    if ((whole.isEmpty() && a.fraction.isEmpty()) || !allDigits(a.fraction))
        return std::nullopt;
    const QStringList groups = whole.split(u'.');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString &g = groups.at(i);
        // A whole part without dots may have any length. With dots, the first group holds one to
        // three digits and every later group exactly three, so "1.234" passes while "1234.56" and
        // "12.34" fail.
        const bool sized =
            groups.size() == 1 || (i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3);
        if (!sized || !allDigits(g))
            return std::nullopt;
    }
    a.whole = groups.join(QString());
    return a;
}

bool pushDigit(qint64 &value, QChar digit)
{
    const int d = digit.unicode() - u'0';
    // The check runs before multiplying so the value never overflows; false means the digits
    // exceed qint64.
    if (value > (std::numeric_limits<qint64>::max() - d) / 10)
        return false;
    value = value * 10 + d;
    return true;
}

} // namespace

std::optional<double> parseAmount(const QString &text)
{
    const std::optional<TypedAmount> a = splitAmount(text);
    if (!a)
        return std::nullopt;
    bool ok = false;
    // The parts are rebuilt in the C form the parser reads. The trailing zero keeps "12," and ",5"
    // valid as "12.0" and ".50".
    const QString plain = a->whole + u'.' + a->fraction + u'0';
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return a->negative ? -value : value;
}

std::optional<qint64> parseAmountKurus(const QString &text)
{
    const std::optional<TypedAmount> a = splitAmount(text);
    if (!a)
        return std::nullopt;
    // Whole kuruş from the digits themselves: no binary fraction ever rounds the wrong way.
    qint64 cents = 0;
    // The whole digits are followed by exactly two fraction digits, padded with zeros, so
    // "1.234,5" gives "123450".
    const QString digits = a->whole + QString(a->fraction + u"00"_s).left(2);
    for (QChar c : digits)
        if (!pushDigit(cents, c))
            return std::nullopt;
    // Only the third decimal decides and later digits are ignored, so "0,0049" gives 0.
    if (a->fraction.size() > 2 && a->fraction.at(2) >= u'5') {
        if (cents == std::numeric_limits<qint64>::max())
            return std::nullopt;
        ++cents;
    }
    return a->negative ? -cents : cents;
}

QString turkishUpper(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        // Before the generic upper-casing, which would turn i into I, i becomes İ and ı becomes I.
        if (c == u'i')
            c = QChar(kDottedCapitalI);
        else if (c == QChar(kDotlessSmallI))
            c = u'I';
    }
    return s.toUpper();
}

QString turkishLower(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        if (c == u'I')
            c = QChar(kDotlessSmallI);
        else if (c == QChar(kDottedCapitalI))
            c = u'i';
    }
    return s.toLower();
}

QString caseFoldKey(const QString &text)
{
    QString s = text.toUpper(); // ı -> I, i -> I
    // İ is already upper case, so it is folded by hand: "İl", "il", "ıl" and "IL" all give "IL".
    s.replace(QChar(kDottedCapitalI), u'I');
    return s;
}

bool equalsIgnoringCase(const QString &a, const QString &b)
{
    return caseFoldKey(a) == caseFoldKey(b);
}

} // namespace ks
