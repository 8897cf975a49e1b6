/*
 * Checks the text that report formatting produces, which uses a comma as the decimal separator and
 * a dot for thousands. generalText writes up to fifteen significant digits, formatFloat applies
 * section masks, formatDelphi fills printf-like specifiers with argument indexes, and
 * formatDateTime expands date patterns. displayText turns field values of each type into text. The
 * last test holds formatAmountPlain and the two print masks to one rounding rule, so a grid amount
 * and its printed form match.
 */
#include "platform/errors.h"
#include "platform/formats.h"
#include "reports/reportformat.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace fmt = ks::fmt;

class TestReportFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generalText_data();
    void generalText();
    void formatFloat_data();
    void formatFloat();
    void formatDelphi_data();
    void formatDelphi();
    void badDelphiFormat();
    void formatDateTime_data();
    void formatDateTime();
    void displayText_data();
    void displayText();
    void screenAndPrintRoundAlike_data();
    void screenAndPrintRoundAlike();
};

void TestReportFormat::generalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 100.0 << u"100"_s;
    QTest::newRow("fraction") << 1250.75 << u"1250,75"_s;
    // Fifteen significant digits absorb binary noise: 33.339999999999996 rounds to
    // 33.3400000000000 and is written "33,34".
    QTest::newRow("noise absorbed") << 33.339999999999996 << u"33,34"_s;
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << u"0,3"_s;
    QTest::newRow("negative") << -5.5 << u"-5,5"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("15 digits") << 999999999999999.0 << u"999999999999999"_s;
    // 1e15 needs sixteen digits, so it switches to exponent form; 999999999999999.9 does the same
    // once rounded to fifteen digits.
    QTest::newRow("exponent above") << 1e15 << u"1E15"_s;
    QTest::newRow("rounds into exponent") << 999999999999999.9 << u"1E15"_s;
    // 0.00001 is still written in fixed form, while 0.0000015 goes to exponent form.
    QTest::newRow("smallest fixed") << 0.00001 << u"0,00001"_s;
    QTest::newRow("exponent below") << 0.0000015 << u"1,5E-6"_s;
}

void TestReportFormat::generalText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(fmt::generalText(value), text);
}

void TestReportFormat::formatFloat_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // A ',' in the mask turns on thousands grouping, and ';' splits the positive and negative
    // sections; the trailing space in the mask is kept in the output.
    QTest::newRow("grid amount") << u",0.00 ;-,0.00 "_s << 1234.5 << u"1.234,50 "_s;
    QTest::newRow("grid amount negative") << u",0.00 ;-,0.00 "_s << -1234.5 << u"-1.234,50 "_s;
    QTest::newRow("footer") << u",0.00"_s << 1000000.0 << u"1.000.000,00"_s;
    QTest::newRow("hash mask") << u"#,##0.00"_s << 0.5 << u"0,50"_s;
    // Halves round away from zero, so 0.125 gives "0,13".
    QTest::newRow("half away from zero") << u"0.00"_s << 0.125 << u"0,13"_s;
    // As it reads, the way the screen rounds it (the binary value is a hair below half).
    QTest::newRow("reads as half") << u"0.00"_s << 2.675 << u"2,68"_s;
    QTest::newRow("optional decimals") << u"0.##"_s << 2.5 << u"2,5"_s;
    // '#' prints no digit for zero, so the result is empty.
    QTest::newRow("no digits for zero") << u"#"_s << 0.0 << u""_s;
    QTest::newRow("leading zeros") << u"0000"_s << 42.0 << u"0042"_s;
    QTest::newRow("single section minus") << u"#,##0.00"_s << -1234.567 << u"-1.234,57"_s;
    // A third section is used for zero, and its quoted text is printed without the quotes.
    QTest::newRow("zero section") << u"0.00;(0.00);'yok'"_s << 0.0 << u"yok"_s;
    QTest::newRow("negative section") << u"0.00;(0.00)"_s << -3.0 << u"(3,00)"_s;
    QTest::newRow("literal suffix") << u"#,##0.00 'TL'"_s << 1500.0 << u"1.500,00 TL"_s;
    QTest::newRow("empty mask") << u""_s << 12.5 << u"12,5"_s;
    // Rounding carries into the integer part: 9.999 to two places is 10.00.
    QTest::newRow("carry") << u"0.00"_s << 9.999 << u"10,00"_s;
}

void TestReportFormat::formatFloat()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(fmt::formatFloat(mask, value), text);
}

void TestReportFormat::formatDelphi_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("text");
    // %n groups thousands and %f does not; ".2" sets two decimals.
    QTest::newRow("%2.2n") << u"%2.2n"_s << QVariantList{1234567.891} << u"1.234.567,89"_s;
    QTest::newRow("%2.2f") << u"%2.2f"_s << QVariantList{1234.5} << u"1234,50"_s;
    QTest::newRow("%g") << u"%g"_s << QVariantList{0.5} << u"0,5"_s;
    QTest::newRow("%d") << u"%d"_s << QVariantList{qint64(42)} << u"42"_s;
    QTest::newRow("%.3d") << u"%.3d"_s << QVariantList{7} << u"007"_s;
    // %m groups thousands and adds the " TL" suffix.
    QTest::newRow("%m") << u"%m"_s << QVariantList{1500.0} << u"1.500,00 TL"_s;
    QTest::newRow("%s width") << u"[%5s|%-5s]"_s << QVariantList{u"ab"_s, u"cd"_s}
                              << u"[   ab|cd   ]"_s;
    // %e writes the exponent with a sign and three digits.
    QTest::newRow("%e") << u"%.3e"_s << QVariantList{12345.0} << u"1,23E+004"_s;
    QTest::newRow("%x") << u"%x"_s << QVariantList{255} << u"FF"_s;
    // "%1:s" picks an argument by index, and "%%" is a literal percent sign.
    QTest::newRow("index and %%") << u"%1:s %0:s %%"_s << QVariantList{u"a"_s, u"b"_s}
                                  << u"b a %"_s;
    // Without a precision %n uses two decimals, so -0.005 rounds away from zero to "-0,01".
    QTest::newRow("%n default") << u"%n"_s << QVariantList{-0.005} << u"-0,01"_s;
}

void TestReportFormat::formatDelphi()
{
    QFETCH(QString, format);
    QFETCH(QVariantList, args);
    QFETCH(QString, text);
    QCOMPARE(fmt::formatDelphi(format, args), text);
}

void TestReportFormat::badDelphiFormat()
{
    // An unknown specifier, too few arguments and a lone '%' each throw ks::Error.
    QVERIFY_THROWS_EXCEPTION(ks::Error, fmt::formatDelphi(u"%q"_s, {1}));
    QVERIFY_THROWS_EXCEPTION(ks::Error, fmt::formatDelphi(u"%s %s"_s, {1}));
    QVERIFY_THROWS_EXCEPTION(ks::Error, fmt::formatDelphi(u"%"_s, {1}));
}

void TestReportFormat::formatDateTime_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // 2024-02-29 is a Thursday.
    QTest::newRow("date") << u"dd.mm.yyyy"_s << u"29.02.2024"_s;
    // '/' in a pattern prints the date separator '.'.
    QTest::newRow("slash is the date separator") << u"dd/mm/yy"_s << u"29.02.24"_s;
    QTest::newRow("short") << u"d.m.yyyy"_s << u"29.2.2024"_s;
    QTest::newRow("names") << u"dddd d mmmm yyyy"_s << u"Perşembe 29 Şubat 2024"_s;
    QTest::newRow("short names") << u"ddd mmm"_s << u"Per Şub"_s;
    // "mm" directly after an hour means minutes, while "nn" always means minutes.
    QTest::newRow("minutes after hours") << u"hh:mm:ss"_s << u"07:05:09"_s;
    QTest::newRow("nn") << u"h:nn"_s << u"7:05"_s;
    QTest::newRow("quoted") << u"'Tarih:' dd.mm.yyyy"_s << u"Tarih: 29.02.2024"_s;
    // "c" gives the date followed by the time.
    QTest::newRow("c") << u"c"_s << u"29.02.2024 07:05:09"_s;
}

void TestReportFormat::formatDateTime()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(fmt::formatDateTime(pattern, QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9))), text);
}

void TestReportFormat::displayText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("double") << QVariant(1234.5) << u"1234,5"_s;
    QTest::newRow("integer") << QVariant(qint64(-7)) << u"-7"_s;
    QTest::newRow("date") << QVariant(QDate(2024, 1, 5)) << u"05.01.2024"_s;
    // A date-time at midnight shows only its date.
    QTest::newRow("midnight") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(0, 0)))
                              << u"05.01.2024"_s;
    QTest::newRow("date time") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(13, 4, 5)))
                               << u"05.01.2024 13:04:05"_s;
    QTest::newRow("bool") << QVariant(true) << u"True"_s;
    QTest::newRow("text") << QVariant(u"Çağrı"_s) << u"Çağrı"_s;
    // Byte arrays have no display text.
    QTest::newRow("blob") << QVariant(QByteArray("\x89PNG")) << QString();
}

void TestReportFormat::displayText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(fmt::displayText(value), text);
}

void TestReportFormat::screenAndPrintRoundAlike_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // 1.005 is stored slightly below the half, yet all three paths round it up, as it reads.
    QTest::newRow("half kuruş up") << 1.005 << u"1,01"_s;
    QTest::newRow("half kuruş negative") << -1.005 << u"-1,01"_s;
    QTest::newRow("reads as half") << 2.675 << u"2,68"_s;
    QTest::newRow("1,015") << 1.015 << u"1,02"_s;
    QTest::newRow("below half") << 1.0049 << u"1,00"_s;
    QTest::newRow("thousands") << 1234567.895 << u"1.234.567,90"_s;
    // The half rounds up with a carry through every digit, and the three paths still agree.
    QTest::newRow("large") << 99999999999.995 << u"100.000.000.000,00"_s;
    QTest::newRow("zero") << 0.0 << u"0,00"_s;
}

// One rounding rule: what the grid shows is what the paper says.
void TestReportFormat::screenAndPrintRoundAlike()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(ks::formatAmountPlain(value), shown);
    QCOMPARE(fmt::formatFloat(u",0.00"_s, value), shown);
    QCOMPARE(fmt::formatFloat(u"#,##0.00"_s, value), shown);
}

// No widgets are needed, so no QApplication is created.
QTEST_GUILESS_MAIN(TestReportFormat)
#include "test_reportformat.moc"
