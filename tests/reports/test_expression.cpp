/*
 * Tests the report expression language: parsing text into a node tree, evaluating it against a
 * context, and splitting memo text into literal and bracketed expression segments. TableContext
 * serves fields and names from two hash tables keyed in lower case and throws ks::Error for
 * unknown keys. It answers aggregates with the function and band names joined by a colon, so
 * aggregate parsing is checked without any data. Results are compared as the display text from
 * fmt::displayText, which here writes decimals with a comma and dates as day.month.year.
 */
#include "platform/errors.h"
#include "reports/expression.h"
#include "reports/reportformat.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fields "Fr_X."A"" and names from two small tables.
class TableContext : public ks::ExprContext
{
public:
    QHash<QString, QVariant> fields; // "dataset.field" lower case
    QHash<QString, QVariant> names;  // lower case
    QVariant fieldValue(const QString &ds, const QString &f) override
    {
        // Keys are lower-cased on lookup, so dataset and field names match in any case. A missing
        // key throws, which makes any evaluation of a branch that should be skipped fail the test.
        const QString key = (ds + u'.' + f).toLower();
        if (!fields.contains(key))
            throw ks::Error(u"alan yok: %1"_s.arg(key));
        return fields.value(key);
    }
    QVariant nameValue(const QString &name) override
    {
        if (!names.contains(name.toLower()))
            throw ks::Error(u"ad yok: %1"_s.arg(name));
        return names.value(name.toLower());
    }
    QVariant aggregateValue(const ks::ExprNode &node) override
    {
        // The rows show that a holds the function name upper-cased and b holds the band name,
        // which is empty when none is given.
        return QString(node.a + u':' + node.b);
    }
};

} // namespace

class TestExpression : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void evaluates_data();
    void evaluates();
    void syntaxErrors_data();
    void syntaxErrors();
    void memoText();
};

void TestExpression::evaluates_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("shown"); // the value's display text
    QTest::newRow("field") << u"Fr_X.\"A\""_s << u"1250,75"_s;
    // Angle brackets around a field or a name are optional.
    QTest::newRow("angle field") << u"<Fr_X.\"A\"> * 2"_s << u"2501,5"_s;
    QTest::newRow("dataset with blank") << u"<Fr Data.\"B\">"_s << u"boşluklu"_s;
    // Without angle brackets, a dataset name containing a blank is still read up to the dot.
    QTest::newRow("bare dataset with blank") << u"Fr Data.\"B\" + '!'"_s << u"boşluklu!"_s;
    QTest::newRow("name") << u"Senet_Yazi"_s << u"YÜZ"_s;
    QTest::newRow("angle name") << u"<Senet_Yazi>"_s << u"YÜZ"_s;
    QTest::newRow("page#") << u"Page#"_s << u"3"_s;
    // * and / bind tighter than + and -, and / gives a real: 2 + 12 - 2.5 = 11.5.
    QTest::newRow("precedence") << u"2 + 3 * 4 - 10 / 4"_s << u"11,5"_s;
    // div and mod are integer operators: 3 * 10 + 1 = 31.
    QTest::newRow("integer ops") << u"(7 div 2) * 10 + 7 mod 2"_s << u"31"_s;
    QTest::newRow("unary") << u"-(2 - 5)"_s << u"3"_s;
    // + with a string operand joins, turning the number into text: 'a' + 1 gives a1.
    QTest::newRow("string join") << u"'a' + 1 + 'b'"_s << u"a1b"_s;
    // A doubled quote is a quote inside a string. #nn appends the character with that code, with
    // no operator needed.
    QTest::newRow("quote and char codes") << u"'it''s'#65#66"_s << u"it'sAB"_s;
    QTest::newRow("comparison and logic") << u"(1 < 2) and not (2 = 3) or false"_s << u"True"_s;
    // Comparisons here parse as whole operands of and, reading as (1 < 2) and (3 > 2).
    QTest::newRow("loose precedence") << u"1 < 2 and 3 > 2"_s << u"True"_s;
    QTest::newRow("string compare") << u"'abc' <> 'abd'"_s << u"True"_s;
    // A null field counts as 0 in arithmetic and as an empty string when joined.
    QTest::newRow("null is zero") << u"<Fr_X.\"NULL\"> + 5"_s << u"5"_s;
    QTest::newRow("null joins empty") << u"'[' + <Fr_X.\"NULL\"> + ']'"_s << u"[]"_s;
    // Adding a number to a date adds days, subtracting two dates gives a day count, and a date
    // compares with a number.
    QTest::newRow("date plus days") << u"<Fr_X.\"D\"> + 30"_s << u"31.03.2024"_s;
    QTest::newRow("date difference") << u"<Fr_X.\"D\"> - <Fr_X.\"D\">"_s << u"0"_s;
    QTest::newRow("date compare") << u"<Fr_X.\"D\"> > 0"_s << u"True"_s;
    // IIF evaluates only the chosen branch; the other names a missing field, which would throw.
    QTest::newRow("iif lazy") << u"IIF(1 = 1, 'evet', <Fr_X.\"YOK\">)"_s << u"evet"_s;
    QTest::newRow("FormatFloat") << u"FormatFloat(',0.00', 1234.5)"_s << u"1.234,50"_s;
    QTest::newRow("FormatDateTime")
        << u"FormatDateTime('dd mmmm yyyy', <Fr_X.\"D\">)"_s << u"01 Mart 2024"_s;
    QTest::newRow("DateToStr") << u"DateToStr(<Fr_X.\"D\">)"_s << u"01.03.2024"_s;
    QTest::newRow("IntToStr") << u"IntToStr(42) + FloatToStr(0.5)"_s << u"420,5"_s;
    QTest::newRow("Copy Pos Length")
        << u"Copy('Ankara', 2, 3) + IntToStr(Pos('k', 'Ankara')) + IntToStr(Length('ığ'))"_s
        << u"nka32"_s;
    QTest::newRow("UpperCase Turkish") << u"UpperCase('iğdır ılık')"_s << u"İĞDIR ILIK"_s;
    QTest::newRow("LowerCase Turkish") << u"LowerCase('IŞIK İLK')"_s << u"ışık ilk"_s;
    QTest::newRow("Trim") << u"'[' + Trim('  a b  ') + ']'"_s << u"[a b]"_s;
    // Round takes halves to the even neighbour (2.5 to 2, 3.5 to 4), and Trunc cuts toward zero.
    QTest::newRow("Round banker")
        << u"IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Trunc(-2.7))"_s << u"24-2"_s;
    // Format takes its arguments as a bracketed array; %2.2n prints a number with thousands
    // separators and two decimals.
    QTest::newRow("Format") << u"Format('%s=%2.2n', ['T', 1234.5])"_s << u"T=1.234,50"_s;
    QTest::newRow("scalar Min") << u"Min(3, 2) + Max(1, 5)"_s << u"7"_s;
    QTest::newRow("aggregate SUM") << u"SUM(<Fr_X.\"A\">, MasterData1)"_s << u"SUM:MasterData1"_s;
    QTest::newRow("aggregate COUNT") << u"COUNT(DetailData1)"_s << u"COUNT:DetailData1"_s;
    QTest::newRow("aggregate without band") << u"sum(<Fr_X.\"A\">)"_s << u"SUM:"_s;
    QTest::newRow("case-insensitive functions") << u"uppercase(copy('abc', 1, 1))"_s << u"A"_s;
    // $ introduces a hexadecimal literal.
    QTest::newRow("hex") << u"$FF"_s << u"255"_s;
    QTest::newRow("real") << u"1.5e3"_s << u"1500"_s;
}

void TestExpression::evaluates()
{
    QFETCH(QString, expression);
    QFETCH(QString, shown);
    TableContext ctx;
    ctx.fields.insert(u"fr_x.a"_s, 1250.75);
    ctx.fields.insert(u"fr_x.null"_s, QVariant());
    ctx.fields.insert(u"fr_x.d"_s, QDate(2024, 3, 1));
    ctx.fields.insert(u"fr data.b"_s, u"boşluklu"_s);
    ctx.names.insert(u"senet_yazi"_s, u"YÜZ"_s);
    ctx.names.insert(u"page#"_s, qint64(3));
    const auto node = ks::parseExpression(expression);
    QCOMPARE(ks::fmt::displayText(ks::evaluate(*node, ctx)), shown);
}

void TestExpression::syntaxErrors_data()
{
    QTest::addColumn<QString>("expression");
    // Each row must fail in parseExpression with a message starting İfade hatalı. COUNT accepts
    // only a band name, and SUM's second argument must be a name.
    QTest::newRow("unclosed paren") << u"(1 + 2"_s;
    QTest::newRow("unclosed string") << u"'abc"_s;
    QTest::newRow("dangling operator") << u"1 +"_s;
    QTest::newRow("two values") << u"1 2"_s;
    QTest::newRow("stray character") << u"1 ? 2"_s;
    QTest::newRow("COUNT of an expression") << u"COUNT(1 + 2)"_s;
    QTest::newRow("SUM band not a name") << u"SUM(1, 2 + 3)"_s;
    QTest::newRow("empty") << u""_s;
}

void TestExpression::syntaxErrors()
{
    QFETCH(QString, expression);
    try {
        ks::parseExpression(expression);
        QFAIL("parsed");
    } catch (const ks::Error &e) {
        QVERIFY2(e.message().startsWith(u"İfade hatalı"_s), qPrintable(e.message()));
    }
    // Unknown functions fail when evaluated, with the function named.
    TableContext ctx;
    // An unknown function parses without error and fails only at evaluation, with its name
    // upper-cased in the message.
    try {
        ks::evaluate(*ks::parseExpression(u"Nonsense(1)"_s), ctx);
        QFAIL("evaluated");
    } catch (const ks::Error &e) {
        QCOMPARE(e.message(), u"Bilinmeyen işlev: NONSENSE."_s);
    }
}

void TestExpression::memoText()
{
    // Text between [ and ] becomes an expression segment. A # after the expression starts a format
    // whose first letter is its kind (n or d) and whose rest is the format; the comma in %2,2n
    // comes back as %2.2n.
    const auto segs = ks::parseMemoText(
        u"Tutar: [<Fr.\"T\"> #n%2,2n] TL, vade [Fr.\"V\" #dd.mm.yyyy] [Page#] [a] [] [eksik"_s,
        u"["_s, u"]"_s);
    QStringList shape;
    for (const auto &s : segs) {
        if (!s.expr)
            shape << u"lit(%1)"_s.arg(s.literal);
        else
            shape << u"expr(%1|%2)"_s.arg(s.formatKind.isNull() ? QString() : QString(s.formatKind),
                                          s.format);
    }
    // The # ending Page# belongs to the name, not to a format. The empty [] and the unclosed
    // [eksik are kept as literal text.
    const QStringList expected = {
        u"lit(Tutar: )"_s,   u"expr(n|%2.2n)"_s, u"lit( TL, vade )"_s, u"expr(d|dd.mm.yyyy)"_s,
        u"lit( )"_s,         u"expr(|)"_s,       u"lit( )"_s,          u"expr(|)"_s,
        u"lit( [] [eksik)"_s};
    QCOMPARE(shape, expected);

    // Brackets inside quotes and nested brackets stay inside the expression.
    const auto nested = ks::parseMemoText(u"[Format('%s]', ['x'])]"_s, u"["_s, u"]"_s);
    QCOMPARE(nested.size(), size_t(1));
    QVERIFY(nested[0].expr);
    // "#ddd.mm.yyyy" is the kind letter and "dd.mm.yyyy".
    const auto kind = ks::parseMemoText(u"[Date #ddd.mm.yyyy]"_s, u"["_s, u"]"_s);
    QCOMPARE(kind[0].format, u"dd.mm.yyyy"_s);
    // Other delimiters.
    const auto other = ks::parseMemoText(u"<%1 + 1%> [x]"_s, u"<%"_s, u"%>"_s);
    QCOMPARE(other.size(), size_t(2));
    QCOMPARE(other[1].literal, u" [x]"_s);
}

QTEST_GUILESS_MAIN(TestExpression)
#include "test_expression.moc"
