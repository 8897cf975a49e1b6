#include "reports/reportformat.h"

#include "platform/errors.h"

#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace ks::fmt {

namespace {

// The decimal digits of |value| before a format rounds it: fifteen significant digits below
// 1e12, so a value that reads 1,005 rounds as it reads, as the screen rounds it
// (formatAmount); above that the binary value's own digits.
DecimalDigits expand(double value)
{
    DecimalDigits d;
    // signbit keeps -0.0 negative. Zero and non-finite values come back with no digits, which
    // every caller here treats as the value zero.
    d.negative = std::signbit(value);
    if (value == 0 || !std::isfinite(value))
        return d;
    char buf[64];
    const double a = std::fabs(value);
    // "%.*e" with precision 14 prints 15 significant digits and with 17 prints 18, as d.ddd…e±XX.
    // The value is already non-negative, so there is no sign to skip.
    std::snprintf(buf, sizeof buf, "%.*e", a < 1e12 ? 14 : 17, a);
    QString digits;
    int i = 0;
    // Collects the mantissa digits up to the 'e' and skips the decimal point. For 1.005 this gives
    // "100500000000000" with an exponent of 0.
    for (; buf[i] && buf[i] != 'e'; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9')
            digits.append(QLatin1Char(buf[i]));
    }
    const int exp10 = std::atoi(buf + i + 1);
    d.digits = digits;
    // The printed form d.ddd × 10^k equals 0.dddd × 10^(k+1), so one is added to fit the 0.digits
    // convention the rest of the file uses.
    d.exponent = exp10 + 1;
    return d;
}

// Trailing zeros carry no value in the 0.digits form. When nothing is left, the exponent is reset
// to 0, so every zero compares alike.
void trimTrailingZeros(DecimalDigits &d)
{
    int n = d.digits.size();
    while (n > 0 && d.digits.at(n - 1) == u'0')
        --n;
    d.digits.truncate(n);
    if (d.digits.isEmpty())
        d.exponent = 0;
}

// Keep the first `keep` digits, rounding half away from zero.
void roundDigits(DecimalDigits &d, int keep)
{
    if (keep >= d.digits.size())
        return;
    // A negative keep means the rounding position lies before the first digit, so the value rounds
    // to zero. For example, 0.0004 at 2 decimals has exponent -3, giving keep = -1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // With keep 0 and a first digit of 5 or more, the carry loop below finds nothing to increment
    // and prepends '1'. So 0.006 at 2 decimals (exponent -2) becomes digits "1" with exponent -1,
    // which is 0.01.
    const bool up = d.digits.at(keep) >= u'5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        // Carries through trailing nines. "1995" kept to 3 digits becomes "200", and "999" kept to
        // 2 becomes "100" with the exponent raised by one.
        while (i >= 0 && d.digits.at(i) == u'9') {
            d.digits[i] = u'0';
            --i;
        }
        if (i >= 0) {
            d.digits[i] = QChar(d.digits.at(i).unicode() + 1);
        } else {
            d.digits.prepend(u'1');
            d.exponent += 1;
        }
    }
    trimTrailingZeros(d);
}

// Integer and fraction digits of a rounded value (fraction cut to `decimals`).
void splitFixed(const DecimalDigits &d, int decimals, QString &intPart, QString &fracPart)
{
    // A zero value gives "0" and a fraction of `decimals` zeros.
    if (d.digits.isEmpty()) {
        intPart = u"0"_s;
        fracPart = QString(decimals, u'0');
        return;
    }
    // A value below 1 needs -exponent leading zeros in the fraction. For example, digits "5" with
    // exponent -1 give the fraction "05".
    if (d.exponent <= 0) {
        intPart = u"0"_s;
        fracPart = QString(-d.exponent, u'0') + d.digits;
    } else {
        // The first `exponent` digits are the integer part, padded with zeros when there are fewer
        // digits than places. So "12" with exponent 4 gives "1200", and "12345" with exponent 2
        // gives 12 and 345.
        intPart = d.digits.left(d.exponent);
        if (intPart.size() < d.exponent)
            intPart += QString(d.exponent - intPart.size(), u'0');
        fracPart = d.digits.mid(d.exponent);
    }
    if (fracPart.size() < decimals)
        fracPart += QString(decimals - fracPart.size(), u'0');
    // The fraction is padded or cut to exactly `decimals` characters. The cut drops digits without
    // rounding, so callers must round to the same place first.
    fracPart.truncate(decimals);
}

QString groupThousands(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // Puts a separator before each digit whose distance from the end is a multiple of three.
        // For "1234567" (n = 7) that is before index 1 and index 4.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(kThousandSeparator);
        out.append(digits.at(i));
    }
    return out;
}

const QStringList &monthNames()
{
    // Turkish month names, January first, indexed by month - 1 in formatDateTime.
    static const QStringList names = {u"Ocak"_s,  u"Şubat"_s,   u"Mart"_s,   u"Nisan"_s,
                                      u"Mayıs"_s, u"Haziran"_s, u"Temmuz"_s, u"Ağustos"_s,
                                      u"Eylül"_s, u"Ekim"_s,    u"Kasım"_s,  u"Aralık"_s};
    return names;
}
const QStringList &shortMonthNames()
{
    static const QStringList names = {u"Oca"_s, u"Şub"_s, u"Mar"_s, u"Nis"_s, u"May"_s, u"Haz"_s,
                                      u"Tem"_s, u"Ağu"_s, u"Eyl"_s, u"Eki"_s, u"Kas"_s, u"Ara"_s};
    return names;
}
// Monday = 1 as in Qt.
const QStringList &dayNames()
{
    static const QStringList names = {u"Pazartesi"_s, u"Salı"_s,      u"Çarşamba"_s, u"Perşembe"_s,
                                      u"Cuma"_s,      u"Cumartesi"_s, u"Pazar"_s};
    return names;
}
const QStringList &shortDayNames()
{
    static const QStringList names = {u"Pzt"_s, u"Sal"_s, u"Çar"_s, u"Per"_s,
                                      u"Cum"_s, u"Cmt"_s, u"Paz"_s};
    return names;
}

QString pad(qint64 n, int width)
{
    // Left-pads with zeros to at least `width` characters and never truncates longer numbers.
    return QString::number(n).rightJustified(width, u'0');
}

QDate delphiEpoch()
{
    return QDate(1899, 12, 30);
}

} // namespace

DecimalDigits toDecimal(double value, int significant)
{
    // Rounds to a count of significant digits, whatever the magnitude.
    DecimalDigits d = expand(value);
    roundDigits(d, significant);
    trimTrailingZeros(d);
    return d;
}

DecimalDigits toFixedDecimal(double value, int decimals)
{
    DecimalDigits d = expand(value);
    // Keeps the digits down to the `decimals`-th fractional place, so the position depends on the
    // exponent. For 1.005 at 2 decimals, keep is 1 + 2 = 3, and the fourth digit '5' rounds "100"
    // up to 1.01.
    roundDigits(d, d.exponent + decimals);
    trimTrailingZeros(d);
    return d;
}

QString generalText(double value, int precision, QChar decimal)
{
    if (std::isnan(value))
        return u"NAN"_s;
    if (std::isinf(value))
        return value < 0 ? u"-INF"_s : u"INF"_s;
    const DecimalDigits d = toDecimal(value, precision);
    if (d.digits.isEmpty())
        return u"0"_s;
    QString out;
    if (d.negative)
        out.append(u'-');
    // Switches to scientific form when the value needs more integer digits than the precision
    // allows, or when it is below 1e-4. 0.00001 has exponent -4 and stays fixed, while 0.000001
    // (exponent -5) prints as "1E-6".
    if (d.exponent > precision || d.exponent < -4) {
        out.append(d.digits.at(0));
        if (d.digits.size() > 1) {
            out.append(decimal);
            out.append(QStringView(d.digits).mid(1));
        }
        out.append(u'E');
        out.append(QString::number(d.exponent - 1));
        return out;
    }
    QString intPart, fracPart;
    // Asks for exactly as many fraction digits as remain after the integer ones. For example,
    // digits "12345" with exponent 2 need 3 and give 12.345 with no padding zeros.
    splitFixed(d, qMax(0, int(d.digits.size()) - d.exponent), intPart, fracPart);
    out.append(intPart);
    if (!fracPart.isEmpty()) {
        out.append(decimal);
        out.append(fracPart);
    }
    return out;
}

QString fixedText(double value, int decimals, bool thousands)
{
    // NaN and infinities go through generalText's default precision to get their NAN/INF text.
    if (!std::isfinite(value))
        return generalText(value);
    const DecimalDigits d = toFixedDecimal(value, decimals);
    QString intPart, fracPart;
    splitFixed(d, decimals, intPart, fracPart);
    QString out;
    // The sign is dropped when the value rounded to zero, so -0.001 at 2 decimals prints as a
    // plain zero.
    if (d.negative && !d.digits.isEmpty())
        out.append(u'-');
    out.append(thousands ? groupThousands(intPart) : intPart);
    if (decimals > 0) {
        out.append(kDecimalSeparator);
        out.append(fracPart);
    }
    return out;
}

namespace {

// Splits a mask on ';' outside quotes. The quote characters stay in each section, for
// formatSection to read as literal delimiters.
QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

QString formatSection(const QString &section, double value, bool withSign)
{
    // One pass: literals before the first and after the last placeholder are
    // kept in place; the digit placeholders decide the number's shape.
    QString prefix, suffix;
    bool seenPlaceholder = false, inFraction = false, thousands = false;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool intZeroStarted = false;
    QString pendingLiteral;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'\'' || c == u'"') {
            const int end = section.indexOf(c, i + 1);
            const QString lit = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            (seenPlaceholder ? pendingLiteral : prefix).append(lit);
            i = end < 0 ? section.size() : end;
            continue;
        }
        // A '#' before the first integer '0' is optional and does not raise minInt. In the
        // fraction, a '0' makes every position up to it mandatory: "0.0#" gives minDec 1 and
        // maxDec 2.
        if (c == u'0' || c == u'#') {
            seenPlaceholder = true;
            pendingLiteral.clear();
            if (inFraction) {
                ++maxDec;
                if (c == u'0')
                    minDec = maxDec;
            } else {
                if (c == u'0')
                    intZeroStarted = true;
                if (intZeroStarted)
                    ++minInt;
            }
            continue;
        }
        // Only the first '.' starts the fraction; a later one falls through as literal text.
        if (c == u'.' && !inFraction) {
            inFraction = true;
            seenPlaceholder = true;
            pendingLiteral.clear();
            continue;
        }
        if (c == u',') {
            thousands = true;
            seenPlaceholder = true;
            pendingLiteral.clear();
            continue;
        }
        (seenPlaceholder ? pendingLiteral : prefix).append(c);
    }
    suffix = pendingLiteral;
    // A section with no placeholder is printed as its literal text, and the value is ignored.
    if (!seenPlaceholder)
        return prefix;

    // The absolute value is rounded to maxDec places. Optional fraction zeros are then dropped
    // back to minDec, and the integer is re-padded to minInt. With "#.00" and 0.5, the integer "0"
    // is stripped to nothing, giving kDecimalSeparator followed by "50".
    const DecimalDigits d = toFixedDecimal(std::fabs(value), maxDec);
    QString intPart, fracPart;
    splitFixed(d, maxDec, intPart, fracPart);
    while (fracPart.size() > minDec && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    int lead = 0;
    while (lead < intPart.size() && intPart.at(lead) == u'0')
        ++lead;
    intPart = intPart.mid(lead);
    if (intPart.size() < minInt)
        intPart = QString(minInt - intPart.size(), u'0') + intPart;
    QString out;
    // Only the first section writes a minus sign. The negative section is formatted with the
    // absolute value, so its literals alone show the sign.
    if (withSign && value < 0 && !d.digits.isEmpty())
        out.append(u'-');
    out.append(prefix);
    out.append(thousands ? groupThousands(intPart) : intPart);
    if (!fracPart.isEmpty()) {
        out.append(kDecimalSeparator);
        out.append(fracPart);
    }
    out.append(suffix);
    return out;
}

} // namespace

QString formatFloat(const QString &mask, double value)
{
    if (mask.isEmpty() || !std::isfinite(value))
        return generalText(value);
    const QStringList sections = splitSections(mask);
    // The negative and zero sections apply only when present and non-empty; otherwise the first
    // section handles every value. The zero test uses the unrounded value, so a tiny value that
    // prints as zero still uses the first section.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatSection(sections.at(1), value, false);
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatSection(sections.at(2), value, false);
    return formatSection(sections.at(0), value, true);
}

QString formatDelphi(const QString &format, const QVariantList &args)
{
    QString out;
    int argIndex = 0;
    auto bad = [&format]() { return Error(u"Geçersiz biçim: \"%1\"."_s.arg(format)); };
    auto nextArg = [&]() -> QVariant {
        if (argIndex >= args.size())
            throw bad();
        return args.at(argIndex++);
    };
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%') {
            out.append(c);
            continue;
        }
        // A lone '%' at the end, a missing type letter, an unknown type or running out of
        // arguments throws an Error that names the whole format.
        if (++i >= format.size())
            throw bad();
        if (format.at(i) == u'%') {
            out.append(u'%');
            continue;
        }
        // A '*' takes the number from the next argument; otherwise decimal digits are read. It
        // returns false when neither is there, leaving target unchanged.
        auto readNumber = [&](int &target) -> bool {
            if (i < format.size() && format.at(i) == u'*') {
                target = nextArg().toInt();
                ++i;
                return true;
            }
            int start = i;
            while (i < format.size() && format.at(i).isDigit())
                ++i;
            if (i == start)
                return false;
            target = format.mid(start, i - start).toInt();
            return true;
        };
        int width = -1, precision = -1;
        bool left = false;
        int first = -1;
        if (readNumber(first)) {
            // "n:" sets the argument index, and later arguments continue from there. Without the
            // colon, the number was the width, and a '-' flag can no longer follow it.
            if (i < format.size() && format.at(i) == u':') {
                argIndex = first;
                ++i;
            } else {
                width = first;
            }
        }
        if (width < 0) {
            if (i < format.size() && format.at(i) == u'-') {
                left = true;
                ++i;
            }
            readNumber(width);
        }
        if (i < format.size() && format.at(i) == u'.') {
            ++i;
            // A '.' with no digits after it means precision 0.
            if (!readNumber(precision))
                precision = 0;
        }
        if (i >= format.size())
            throw bad();
        const QChar type = format.at(i).toLower();
        const QVariant arg = nextArg();
        QString text;
        switch (type.unicode()) {
        case u'd':
        case u'u': {
            // Numeric arguments are truncated toward zero. Precision pads the digits, not the
            // sign, so "%.3d" of -7 gives "-007".
            const qint64 n = isNumeric(arg) ? qint64(std::trunc(toDouble(arg))) : arg.toLongLong();
            QString digits = QString::number(n < 0 ? -n : n);
            if (precision > digits.size())
                digits = QString(precision - digits.size(), u'0') + digits;
            text = (n < 0 ? u"-"_s : QString()) + digits;
            break;
        }
        case u'f':
            text = fixedText(toDouble(arg), precision < 0 ? 2 : precision, false);
            break;
        case u'n':
            text = fixedText(toDouble(arg), precision < 0 ? 2 : precision, true);
            break;
        case u'm':
            text = fixedText(toDouble(arg), precision < 0 ? 2 : precision, true) + u" TL"_s;
            break;
        case u'g':
            // 'g' and 'e' default to 15 significant digits and clamp an explicit precision to
            // 1…18.
            text = generalText(toDouble(arg), precision < 0 ? 15 : qBound(1, precision, 18));
            break;
        case u'e': {
            const double v = toDouble(arg);
            const int prec = precision < 0 ? 15 : qBound(1, precision, 18);
            const DecimalDigits d = toDecimal(v, prec);
            // The mantissa is padded to prec digits, and the exponent is signed with at least
            // three digits. 1234.5 with "%.3e" rounds to "123" (exponent 4), giving 1,
            // kDecimalSeparator, "23" and "E+003".
            QString mant = d.digits.isEmpty() ? u"0"_s : d.digits;
            mant = mant.leftJustified(prec, u'0');
            const int e = d.digits.isEmpty() ? 0 : d.exponent - 1;
            text = (d.negative && !d.digits.isEmpty() ? u"-"_s : QString()) + mant.left(1);
            if (prec > 1)
                text += kDecimalSeparator + mant.mid(1);
            text += (e < 0 ? u"E-"_s : u"E+"_s) + pad(std::abs(e), 3);
            break;
        }
        case u's':
            text = displayText(arg);
            if (precision >= 0)
                text.truncate(precision);
            break;
        case u'x': {
            text = QString::number(arg.toLongLong(), 16).toUpper();
            if (precision > text.size())
                text = QString(precision - text.size(), u'0') + text;
            break;
        }
        default:
            throw bad();
        }
        // Width pads with spaces on the right when '-' was given, on the left otherwise, and never
        // cuts longer text.
        if (width > text.size())
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out.append(text);
    }
    return out;
}

QString formatDateTime(const QString &pattern, const QDateTime &value)
{
    if (pattern.isEmpty())
        return dateTimeText(value);
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool lastWasHour = false;
    const int n = pattern.size();
    // Measures how many times the letter at i repeats, ignoring case. That run length picks the
    // form, such as "d" versus "dd".
    auto runOf = [&](int i) {
        const QChar c = pattern.at(i).toLower();
        int j = i;
        while (j < n && pattern.at(j).toLower() == c)
            ++j;
        return j - i;
    };
    for (int i = 0; i < n;) {
        const QChar raw = pattern.at(i);
        const QChar c = raw.toLower();
        if (raw == u'\'' || raw == u'"') {
            const int end = pattern.indexOf(raw, i + 1);
            out.append(pattern.mid(i + 1, (end < 0 ? n : end) - i - 1));
            i = end < 0 ? n : end + 1;
            continue;
        }
        // "am/pm" in any case becomes one of two fixed marks chosen by the hour.
        if (pattern.mid(i, 5).compare(u"am/pm"_s, Qt::CaseInsensitive) == 0) {
            out.append(time.hour() < 12 ? u"ÖÖ"_s : u"ÖS"_s);
            i += 5;
            continue;
        }
        const int run = runOf(i);
        switch (c.unicode()) {
        // 'c' is the date, plus the time unless it is midnight. It consumes one letter, so "cc"
        // prints it twice.
        case u'c':
            out.append(dateText(date));
            if (time != QTime(0, 0))
                out.append(u' ' + timeText(time));
            i += 1;
            continue;
        case u'd':
            if (run == 1)
                out.append(QString::number(date.day()));
            else if (run == 2)
                out.append(pad(date.day(), 2));
            else if (run == 3)
                out.append(shortDayNames().value(date.dayOfWeek() - 1));
            else if (run == 4)
                out.append(dayNames().value(date.dayOfWeek() - 1));
            else if (run == 5)
                out.append(dateText(date));
            else
                out.append(formatDateTime(u"d mmmm yyyy dddd"_s, value));
            // Six or more d's print the long date form once, and the rest of a longer run starts a
            // new run.
            i += qMin(run, 6);
            lastWasHour = false;
            continue;
        case u'm': {
            const int take = qMin(run, 4);
            // One or two m's right after an hour (literals in between do not clear the flag) mean
            // minutes; three or four always mean month names.
            if (lastWasHour && take <= 2)
                out.append(take == 1 ? QString::number(time.minute()) : pad(time.minute(), 2));
            else if (take == 1)
                out.append(QString::number(date.month()));
            else if (take == 2)
                out.append(pad(date.month(), 2));
            else if (take == 3)
                out.append(shortMonthNames().value(date.month() - 1));
            else
                out.append(monthNames().value(date.month() - 1));
            i += take;
            lastWasHour = false;
            continue;
        }
        case u'y':
            // Two or fewer y's give the year modulo 100. Any longer run gives four digits and is
            // consumed whole.
            out.append(run <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4));
            i += run;
            lastWasHour = false;
            continue;
        case u'h':
            out.append(run == 1 ? QString::number(time.hour()) : pad(time.hour(), 2));
            i += qMin(run, 2);
            lastWasHour = true;
            continue;
        case u'n':
            out.append(run == 1 ? QString::number(time.minute()) : pad(time.minute(), 2));
            i += qMin(run, 2);
            lastWasHour = false;
            continue;
        case u's':
            out.append(run == 1 ? QString::number(time.second()) : pad(time.second(), 2));
            i += qMin(run, 2);
            lastWasHour = false;
            continue;
        case u'z':
            out.append(run < 3 ? QString::number(time.msec()) : pad(time.msec(), 3));
            i += qMin(run, 3);
            continue;
        case u't':
            // A single 't' is hours and minutes; two or more is the full timeText form.
            out.append(run == 1 ? time.toString(u"HH:mm"_s) : timeText(time));
            i += qMin(run, 2);
            continue;
        case u'/':
            out.append(u'.');
            ++i;
            continue;
        default:
            // Literals keep "hh:mm" reading minutes after the hour.
            out.append(raw);
            ++i;
            continue;
        }
    }
    return out;
}

QString dateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Zero-padded day.month.year, always ten characters for four-digit years.
    return pad(date.day(), 2) + u'.' + pad(date.month(), 2) + u'.' + pad(date.year(), 4);
}

QString timeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    return pad(time.hour(), 2) + u':' + pad(time.minute(), 2) + u':' + pad(time.second(), 2);
}

QString dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // Midnight is treated as "no time", so a date-only value prints without 00:00:00.
    if (value.time() == QTime(0, 0))
        return dateText(value.date());
    return dateText(value.date()) + u' ' + timeText(value.time());
}

QString displayText(const QVariant &value)
{
    // Invalid and null values print as empty text, and so do byte arrays below.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"True"_s : u"False"_s;
    case QMetaType::Double:
    case QMetaType::Float:
        return generalText(value.toDouble());
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QByteArray:
        return QString();
    default:
        return value.toString();
    }
}

bool isNumeric(const QVariant &value)
{
    // Bool, QString and date types are not numeric here, so only these number types take the
    // numeric paths in formatDelphi and toDateTime.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDateLike(const QVariant &value)
{
    const int t = value.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

double toDouble(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::QDate:
        // Whole days from the delphiEpoch date; a time of day adds its fraction of 86,400,000 ms,
        // so 06:00 adds 0.25.
        return double(delphiEpoch().daysTo(value.toDate()));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return double(delphiEpoch().daysTo(dt.date())) +
               dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    case QMetaType::QTime:
        return value.toTime().msecsSinceStartOfDay() / 86400000.0;
    case QMetaType::QString: {
        QString s = value.toString().trimmed();
        s.remove(kThousandSeparator).replace(kDecimalSeparator, u'.');
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            throw Error(u"\"%1\" bir sayı değil."_s.arg(value.toString()));
        return d;
    }
    default:
        return value.toDouble();
    }
}

QDateTime toDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A bare date becomes midnight UTC.
        return value.toDate().startOfDay(Qt::UTC);
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        // Tries the full date-time pattern first, then the two date-only forms.
        for (const auto &p : {u"dd.MM.yyyy HH:mm:ss"_s, u"dd.MM.yyyy"_s, u"d.M.yyyy"_s}) {
            const QDateTime dt = QDateTime::fromString(s, p);
            if (dt.isValid())
                return dt;
        }
        throw Error(u"\"%1\" bir tarih değil."_s.arg(s));
    }
    default:
        if (isNumeric(value)) {
            const double serial = value.toDouble();
            // floor keeps the day below the serial for negative fractions. The milliseconds are
            // rounded and capped at the last millisecond of the day, so a fraction just under 1
            // cannot reach 24:00. Serial 1.5 gives one day after the epoch at 12:00 UTC.
            const double days = std::floor(serial);
            const QDate d = delphiEpoch().addDays(qint64(days));
            const int ms = int(std::llround((serial - days) * 86400000.0));
            return QDateTime(d, QTime::fromMSecsSinceStartOfDay(qMin(ms, 86399999)), Qt::UTC);
        }
        // Any other type gives an invalid QDateTime rather than throwing.
        return QDateTime();
    }
}

} // namespace ks::fmt
