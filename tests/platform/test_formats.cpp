/*
 * Checks the platform text helpers against fixed Turkish-style expectations: money formatted and
 * parsed with dot groups and a comma decimal, whole kuruş counts, grouped integers, dates and
 * times, Turkish casing, case-blind comparison and the code page 1254 codec. Each data function
 * fills rows, and its matching slot reads them back with QFETCH, so the slot runs once per row.
 * The amount rows tie five functions together, so a rounding change in any one of them breaks
 * agreement with the others.
 */
#include "platform/cp1254.h"
#include "platform/formats.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With the C locale as default, a helper that fell back on the default locale would print
    // "1,234.50"; the expected texts prove the helpers pick Turkish separators themselves.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Padded differs from plain only by one trailing blank; kurus is the value in hundredths.
    void amount_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("padded");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<qint64>("kurus");
        QTest::newRow("zero") << 0.0 << u"0,00 "_s << u"0,00"_s << qint64(0);
        // Negative zero must print without a sign.
        QTest::newRow("negative zero") << -0.0 << u"0,00 "_s << u"0,00"_s << qint64(0);
        QTest::newRow("small") << 0.5 << u"0,50 "_s << u"0,50"_s << qint64(50);
        QTest::newRow("thousands") << 1234.5 << u"1.234,50 "_s << u"1.234,50"_s << qint64(123450);
        QTest::newRow("negative") << -1234.5 << u"-1.234,50 "_s << u"-1.234,50"_s
                                  << qint64(-123450);
        QTest::newRow("exact hundreds")
            << 999.999 << u"1.000,00 "_s << u"1.000,00"_s << qint64(100000);
        // In binary, 1.005 is held slightly below 1.005, yet 1,01 is expected, so rounding must
        // follow the number as written.
        QTest::newRow("half up as it reads") << 1.005 << u"1,01 "_s << u"1,01"_s << qint64(101);
        // Halves round away from zero, so the result is -2,68 and not -2,67.
        QTest::newRow("half away from zero") << -2.675 << u"-2,68 "_s << u"-2,68"_s << qint64(-268);
        QTest::newRow("below half") << 0.004999 << u"0,00 "_s << u"0,00"_s << qint64(0);
        // A negative value that rounds to zero prints with no minus sign.
        QTest::newRow("negative rounds to zero") << -0.004 << u"0,00 "_s << u"0,00"_s << qint64(0);
        QTest::newRow("tiny") << 1e-9 << u"0,00 "_s << u"0,00"_s << qint64(0);
        QTest::newRow("millions") << 12345678.9 << u"12.345.678,90 "_s << u"12.345.678,90"_s
                                  << qint64(1234567890);
        QTest::newRow("big") << 123456789012.34 << u"123.456.789.012,34 "_s
                             << u"123.456.789.012,34"_s << qint64(12345678901234);
        // 1e15 gives 10^17 kuruş, well inside qint64's largest value of about 9.22e18.
        QTest::newRow("very big") << 1e15 << u"1.000.000.000.000.000,00 "_s
                                  << u"1.000.000.000.000.000,00"_s << qint64(100000000000000000);
    }

    // The double is formatted directly and also converted to kuruş, and that count is formatted
    // again, so both paths must give the same text.
    void amount()
    {
        QFETCH(double, value);
        QFETCH(QString, padded);
        QFETCH(QString, plain);
        QFETCH(qint64, kurus);
        QCOMPARE(ks::formatAmount(value), padded);
        QCOMPARE(ks::formatAmountPlain(value), plain);
        QCOMPARE(ks::toKurus(value), kurus);
        QCOMPARE(ks::formatKurus(kurus), padded);
        QCOMPARE(ks::formatKurusPlain(kurus), plain);
    }

    // The smallest qint64 has no positive counterpart, so it must format without being negated
    // first; 5 kuruş needs a zero integer part and a zero-padded fraction.
    void kurusExtremes()
    {
        QCOMPARE(ks::formatKurusPlain(std::numeric_limits<qint64>::min()),
                 u"-92.233.720.368.547.758,08"_s);
        QCOMPARE(ks::formatKurusPlain(5), u"0,05"_s);
        QCOMPARE(ks::formatKurusPlain(-5), u"-0,05"_s);
        QCOMPARE(ks::roundAmount(2.675), 2.68);
    }

    void integer_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"0"_s;
        QTest::newRow("three digits") << qint64(999) << u"999"_s;
        QTest::newRow("four digits") << qint64(1234) << u"1.234"_s;
        QTest::newRow("negative") << qint64(-1234567) << u"-1.234.567"_s;
        QTest::newRow("largest") << std::numeric_limits<qint64>::max()
                                 << u"9.223.372.036.854.775.807"_s;
    }

    void integer()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(ks::formatInteger(value), text);
    }

    // An invalid QDate formats as an empty string, and every date and time part is two digits
    // except the year.
    void dateAndTime()
    {
        QCOMPARE(ks::formatDate(QDate(2024, 2, 5)), u"05.02.2024"_s);
        QCOMPARE(ks::formatDate(QDate()), QString());
        QCOMPARE(ks::formatTime(QTime(7, 5, 9)), u"07:05:09"_s);
        QCOMPARE(ks::formatTime(QTime(23, 59, 0)), u"23:59:00"_s);
    }

    // One-digit day and month and surrounding blanks are accepted; impossible dates, two-digit
    // years, slashes and ISO order are refused.
    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: refused
        QTest::newRow("full") << u"05.02.2024"_s << QDate(2024, 2, 5);
        QTest::newRow("short parts") << u"5.2.2024"_s << QDate(2024, 2, 5);
        QTest::newRow("blanks") << u" 31.12.1999 "_s << QDate(1999, 12, 31);
        QTest::newRow("leap day") << u"29.02.2024"_s << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << u"29.02.2023"_s << QDate();
        QTest::newRow("month 13") << u"01.13.2024"_s << QDate();
        QTest::newRow("two-digit year") << u"01.01.24"_s << QDate();
        QTest::newRow("slashes") << u"01/01/2024"_s << QDate();
        QTest::newRow("ISO") << u"2024-01-01"_s << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }

    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto parsed = ks::parseDate(text);
        // The optional's presence is tied to the expected date's validity, so one column covers
        // both accepted and refused rows.
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(*parsed, date);
    }

    // Only the comma is a decimal point, and dots group digits: the first group has at most three
    // digits and each later group exactly three, so "12.34" and "1234.567" fail while "1.234" is
    // 1234. A trailing blank is accepted, so padded output parses back.
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << u"1.234,56"_s << true << 1234.56;
        QTest::newRow("ungrouped") << u"1234,56"_s << true << 1234.56;
        QTest::newRow("integer") << u"1234"_s << true << 1234.0;
        QTest::newRow("thousands only") << u"1.234"_s << true << 1234.0;
        QTest::newRow("millions") << u"12.345.678,9"_s << true << 12345678.9;
        QTest::newRow("negative") << u"-1.234,50"_s << true << -1234.5;
        QTest::newRow("plus and blanks") << u" +7,5 "_s << true << 7.5;
        QTest::newRow("formatted with blank") << u"1.234,50 "_s << true << 1234.5;
        QTest::newRow("no integer part") << u",5"_s << true << 0.5;
        QTest::newRow("dot as decimal point") << u"1234.56"_s << false << 0.0;
        QTest::newRow("bad grouping") << u"12.34"_s << false << 0.0;
        QTest::newRow("leading group too long") << u"1234.567"_s << false << 0.0;
        QTest::newRow("two commas") << u"1,2,3"_s << false << 0.0;
        QTest::newRow("letters") << u"12a"_s << false << 0.0;
        QTest::newRow("sign only") << u"-"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
    }

    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto parsed = ks::parseAmount(text);
        QCOMPARE(parsed.has_value(), ok);
        if (parsed)
            QCOMPARE(*parsed, value);
    }

    // i maps to İ and ı to I, and back, unlike the default Unicode mapping of i to I.
    void turkishCase_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::newRow("dotted and dotless") << u"ıiüğşöç"_s << u"IİÜĞŞÖÇ"_s;
        QTest::newRow("word") << u"istanbul ılıca"_s << u"İSTANBUL ILICA"_s;
        QTest::newRow("ascii rest") << u"kavrin-42"_s << u"KAVRİN-42"_s;
    }

    void turkishCase()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QCOMPARE(ks::turkishUpper(lower), upper);
        QCOMPARE(ks::turkishLower(upper), lower);
    }

    void caseFold()
    {
        QVERIFY(ks::equalsIgnoringCase(u"Veri Tabanı Yol"_s, u"VERI TABANI YOL"_s));
        QVERIFY(ks::equalsIgnoringCase(u"Veri Tabanı Yol"_s, u"VERİ TABANI YOL"_s));
        QVERIFY(ks::equalsIgnoringCase(u"Acilis.ini"_s, u"acilis.ini"_s));
        QVERIFY(!ks::equalsIgnoringCase(u"Acilis.ini"_s, u"Açilis.ini"_s));
    }

    void turkishLocale()
    {
        const QLocale tr = ks::turkishLocale();
        QCOMPARE(tr.language(), QLocale::Turkish);
        QCOMPARE(tr.decimalPoint(), u","_s);
        QCOMPARE(tr.groupSeparator(), u"."_s);
    }

    // Known letters are pinned to fixed bytes. The loop then checks that all 256 byte values
    // survive decoding and re-encoding. The last check shows that each character with no code page
    // 1254 byte becomes a single '?', even the emoji, which is two UTF-16 units.
    void cp1254()
    {
        const QString turkish = u"ĞÜŞİÖÇğüşıöç€…"_s;
        const QByteArray bytes = "\xD0\xDC\xDE\xDD\xD6\xC7\xF0\xFC\xFE\xFD\xF6\xE7\x80\x85";
        QCOMPARE(ks::toCp1254(turkish), bytes);
        QCOMPARE(ks::fromCp1254(bytes), turkish);
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        QCOMPARE(ks::toCp1254(ks::fromCp1254(all)), all);
        QCOMPARE(ks::toCp1254(u"Ð€😀x"_s), QByteArray("?\x80?x"));
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
