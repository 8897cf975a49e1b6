// The one rule for dates and the one rule for amounts typed into grid cells.
#include "widgets/celleditors.h"

#include <QtTest>
#include <limits>

using namespace Qt::StringLiterals;
using namespace ks;

// Tests the parsers that grid cells use for dates and amounts, row by row. A date is
// day.month.year or eight bare digits, and must be a real calendar day with a four-digit year. An
// amount uses dot grouping and a decimal comma, and is rounded half away from zero into qint64
// kuruş. Every refusal carries a message made by invalidDateMessage or invalidAmountMessage from
// the exact text typed. A separate test pins the message wording, and another decides which mask
// leftovers count as a blank date.
class TestCellEditors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dates_data();
    void dates();
    void amounts_data();
    void amounts();
    void messagesAsTheGridsShowThem();
    void blankDateText();
};

void TestCellEditors::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: refused
    QTest::newRow("day.month.year") << u"15.01.2026"_s << QDate(2026, 1, 15);
    QTest::newRow("short day and month") << u"5.1.2026"_s << QDate(2026, 1, 5);
    // Eight digits are read as ddMMyyyy, which is what the input mask leaves behind.
    QTest::newRow("typed through the mask") << u"15012026"_s << QDate(2026, 1, 15);
    QTest::newRow("blanks around") << u" 31.12.1999 "_s << QDate(1999, 12, 31);
    QTest::newRow("leap day") << u"29.02.2028"_s << QDate(2028, 2, 29);
    QTest::newRow("leap day, digits only") << u"29022024"_s << QDate(2024, 2, 29);
    // 2026 is not a leap year, so 29 February is refused, while 2024 and 2028 are accepted.
    QTest::newRow("no leap day") << u"29.02.2026"_s << QDate();
    QTest::newRow("impossible day") << u"31.02.2026"_s << QDate();
    QTest::newRow("impossible day, digits only") << u"31022026"_s << QDate();
    QTest::newRow("day zero") << u"00.01.2026"_s << QDate();
    QTest::newRow("month 13") << u"01.13.2026"_s << QDate();
    QTest::newRow("empty") << QString() << QDate();
    QTest::newRow("blanks only") << u"   "_s << QDate();
    QTest::newRow("mask left empty") << u".."_s << QDate();
    QTest::newRow("half typed") << u"15.01."_s << QDate();
    // A year must have four digits; "26" is not widened to a century.
    QTest::newRow("two-digit year") << u"15.01.26"_s << QDate();
    QTest::newRow("seven digits") << u"1501202"_s << QDate();
    QTest::newRow("ISO") << u"2026-01-15"_s << QDate();
    QTest::newRow("slashes") << u"15/01/2026"_s << QDate();
    QTest::newRow("junk") << u"12a"_s << QDate();
}

void TestCellEditors::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const CellDate parsed = parseCellDate(text);
    QCOMPARE(parsed.ok(), date.isValid());
    if (date.isValid()) {
        QCOMPARE(parsed.date, date);
        QVERIFY(parsed.message.isEmpty());
    } else {
        QVERIFY(!parsed.date.isValid());
        // The message must repeat the text exactly as typed, including blanks or an empty string.
        QCOMPARE(parsed.message, invalidDateMessage(text));
    }
}

void TestCellEditors::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("cents");
    // qint64 max is 9223372036854775807 kuruş, which reads 92.233.720.368.547.758,07 in the
    // grouped form.
    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("grouped") << u"1.234,56"_s << true << qint64(123456);
    QTest::newRow("ungrouped") << u"1234,56"_s << true << qint64(123456);
    QTest::newRow("integer") << u"1234"_s << true << qint64(123400);
    QTest::newRow("thousands only") << u"1.234"_s << true << qint64(123400);
    QTest::newRow("millions") << u"12.345.678,9"_s << true << qint64(1234567890);
    QTest::newRow("negative") << u"-1.234,50"_s << true << qint64(-123450);
    QTest::newRow("plus and blanks") << u" +7,5 "_s << true << qint64(750);
    QTest::newRow("no integer part") << u",5"_s << true << qint64(50);
    QTest::newRow("comma, no decimals") << u"1,"_s << true << qint64(100);
    // 1,005 is 100.5 kuruş, and the half goes up to 101; the negative case goes to -101, so ties
    // move away from zero.
    QTest::newRow("half kuruş up") << u"1,005"_s << true << qint64(101);
    QTest::newRow("half kuruş down, negative") << u"-1,005"_s << true << qint64(-101);
    QTest::newRow("below half") << u"1,0049"_s << true << qint64(100);
    QTest::newRow("below half, negative") << u"-1,0049"_s << true << qint64(-100);
    // 2,675 must give 268. That holds only if the written digits are rounded, because a binary
    // double holds 2,675 just below the half.
    QTest::newRow("half of a binary trap") << u"2,675"_s << true << qint64(268);
    // 99.5 kuruş rounds up to 100, carrying into the lira.
    QTest::newRow("rounds into the lira") << u"0,995"_s << true << qint64(100);
    QTest::newRow("grouped, rounded") << u"-1.234,565"_s << true << qint64(-123457);
    QTest::newRow("rounds to zero") << u"-0,004"_s << true << qint64(0);
    QTest::newRow("largest") << u"92.233.720.368.547.758,07"_s << true << max;
    QTest::newRow("one kuruş too many") << u"92233720368547758,08"_s << false << qint64(0);
    // ,075 rounds to ,08, one kuruş past the largest value, so the text is refused.
    QTest::newRow("rounds past the largest") << u"92233720368547758,075"_s << false << qint64(0);
    QTest::newRow("overflow") << u"99999999999999999999"_s << false << qint64(0);
    QTest::newRow("dot as decimal point") << u"1234.56"_s << false << qint64(0);
    // Every group after a dot must have exactly three digits, and the first group one to three
    // digits.
    QTest::newRow("bad grouping") << u"12.34"_s << false << qint64(0);
    QTest::newRow("leading group too long") << u"1234.567"_s << false << qint64(0);
    QTest::newRow("dot first") << u".5"_s << false << qint64(0);
    QTest::newRow("two commas") << u"1,2,3"_s << false << qint64(0);
    // Blanks are trimmed only at the ends (" +7,5 " passes); a blank inside the number is refused.
    QTest::newRow("inner blank") << u"1 234,56"_s << false << qint64(0);
    QTest::newRow("junk") << u"12a"_s << false << qint64(0);
    QTest::newRow("two signs") << u"+-1"_s << false << qint64(0);
    QTest::newRow("sign only") << u"-"_s << false << qint64(0);
    QTest::newRow("comma only") << u","_s << false << qint64(0);
    QTest::newRow("empty") << QString() << false << qint64(0);
}

void TestCellEditors::amounts()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, cents);
    const CellAmount parsed = parseCellAmount(text);
    QCOMPARE(parsed.ok(), ok);
    if (ok) {
        QCOMPARE(parsed.cents, cents);
        QVERIFY(parsed.message.isEmpty());
    } else {
        // On a refusal only the message is checked; cents are not compared.
        QCOMPARE(parsed.message, invalidAmountMessage(text));
    }
}

void TestCellEditors::messagesAsTheGridsShowThem()
{
    QCOMPARE(parseCellDate(u"31.02.2026"_s).message,
             u"\"31.02.2026\" geçerli bir tarih değil. Tarihi gün.ay.yıl biçiminde giriniz "
             u"(örnek: 15.01.2026)."_s);
    QCOMPARE(parseCellAmount(u"12a"_s).message,
             u"\"12a\" geçerli bir tutar değil. Tutarı 1.234,56 biçiminde giriniz."_s);
    QCOMPARE(cellWarningCaption(), u"Uyarı"_s);
}

void TestCellEditors::blankDateText()
{
    // Empty text and a mask holding only dots and blanks count as blank; a single digit does not.
    QVERIFY(isBlankDateText(QString()));
    QVERIFY(isBlankDateText(u".."_s));
    QVERIFY(isBlankDateText(u" . . "_s));
    QVERIFY(!isBlankDateText(u"1.."_s));
}

QTEST_MAIN(TestCellEditors)
#include "test_celleditors.moc"
