#pragma once

// Number, date and value texts as the report templates expect them (Delphi
// Format / FormatFloat / FormatDateTime semantics), always with the Turkish
// separators: "," decimal, "." thousands, dates dd.mm.yyyy, times hh:nn:ss.
// Kept here until the shared Turkish format helpers of platform/ exist.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace ks::fmt {

inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QChar kThousandSeparator = u'.';

// A double as decimal digits: value = 0.d1d2d3... * 10^exponent.
struct DecimalDigits
{
    QString digits; // no leading zeros; empty for zero
    int exponent = 0;
    bool negative = false;
};

// The value rounded to `significant` digits (half away from zero on the
// 18-digit decimal expansion), trailing zeros removed.
DecimalDigits toDecimal(double value, int significant);

// The value rounded to `decimals` digits after the point; digits hold all
// integer and fraction digits without trailing-zero trimming.
DecimalDigits toFixedDecimal(double value, int decimals);

// Delphi general format (FloatToStr): fixed notation when the value has at
// most `precision` integer digits and is >= 0.00001, otherwise "1,5E-7".
QString generalText(double value, int precision = 15, QChar decimal = kDecimalSeparator);

// Fixed notation with `decimals` digits, optionally grouped by thousands.
QString fixedText(double value, int decimals, bool thousands);

// Delphi FormatFloat masks: "#,##0.00", ",0.00 ;-,0.00 ", "0.###", literals.
QString formatFloat(const QString &mask, double value);

// Delphi Format for one argument list: %d %u %f %n %m %g %e %s %x with
// [index:][-][width][.precision]. Throws ks::Error on a bad format.
QString formatDelphi(const QString &format, const QVariantList &args);

// Delphi FormatDateTime patterns (d dd ddd dddd m mm mmm mmmm yy yyyy h hh
// n nn s ss z zzz am/pm c / : and quoted literals), Turkish names.
QString formatDateTime(const QString &pattern, const QDateTime &value);

QString dateText(const QDate &date);          // dd.mm.yyyy
QString timeText(const QTime &time);          // hh:nn:ss
QString dateTimeText(const QDateTime &value); // date, and time when not midnight

// The text a value shows without a display format (VarToStr semantics).
QString displayText(const QVariant &value);

bool isNumeric(const QVariant &value);
bool isDateLike(const QVariant &value);
double toDouble(const QVariant &value); // null -> 0
QDateTime toDateTime(const QVariant &value);

} // namespace ks::fmt
