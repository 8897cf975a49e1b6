#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace ks {

// The Turkish formats of the whole program: thousands ".", decimals ",",
// dates day.month.year. Amounts round half away from zero on the kuruş.

QLocale turkishLocale();

// ",0.00 ;-,0.00 ": "1.234,50 " and "-1.234,50 " (note the trailing blank).
QString formatAmount(double value);
// ",0.00": "1.234,50".
QString formatAmountPlain(double value);
// The same two formats for an amount held in whole kuruş.
QString formatKurus(qint64 kurus);
QString formatKurusPlain(qint64 kurus);
// ",0": "1.234".
QString formatInteger(qint64 value);

// Rounds to whole kuruş, half away from zero, as the amount reads in decimal
// (1.005 gives 101 although the double lies just below 1.005).
qint64 toKurus(double value);
double roundAmount(double value);

QString formatDate(const QDate &date); // dd.MM.yyyy
QString formatTime(const QTime &time); // HH:mm:ss

// d.M.yyyy with one or two digits for day and month; surrounding blanks allowed.
std::optional<QDate> parseDate(const QString &text);
// "1.234,56", "1234,56", "-12", "1.234": comma for decimals, dots only as
// thousands separators in groups of three. "1234.56" is refused as ambiguous.
std::optional<double> parseAmount(const QString &text);
// The same forms to whole kuruş, exactly: the third decimal rounds half away from zero
// ("1,005" is 101, "-1,005" is -101); empty when refused or beyond qint64.
std::optional<qint64> parseAmountKurus(const QString &text);

// Turkish letter case: i <-> İ, ı <-> I, everything else by Unicode rules.
QString turkishUpper(const QString &text);
QString turkishLower(const QString &text);

// A key for case-insensitive comparison of names (INI sections and keys, file
// names) that accepts both Turkish and English casing: i, ı, I and İ are one letter.
QString caseFoldKey(const QString &text);
bool equalsIgnoringCase(const QString &a, const QString &b);

} // namespace ks
