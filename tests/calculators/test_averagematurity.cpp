/*
 * Checks computeAverageMaturity against hand-worked cases. Each data row gives a transaction date,
 * maturity rows and an optional monthly rate, together with the expected average days, average
 * date and per-row days, share and discounted amount. computes() runs the calculation once per
 * data row and compares the whole result row by row, so every expected list needs one entry per
 * input row. The figures follow average = Σ(days × amount) / Σ(amounts) and share = days × amount
 * / Σ(amounts); the average date adds the average truncated toward zero. sharesAddUpToTheAverage
 * checks on uneven figures that the shares sum to the average.
 */
#include "calculators/averagematurity.h"
#include "platform/formats.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ks;

using Rows = QList<MaturityRow>;
using Doubles = QList<double>;
using Ints = QList<int>;
using OptRate = std::optional<double>;

// QTest::addColumn and QFETCH need the row type and the optional rate declared as meta-types.
Q_DECLARE_METATYPE(MaturityRow)
Q_DECLARE_METATYPE(OptRate)

namespace {

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// Either field may be std::nullopt, which the cases below use for a row without a maturity or
// without an amount.
MaturityRow row(std::optional<QDate> vade, std::optional<double> tutar)
{
    return MaturityRow{vade, tutar};
}

} // namespace

class TestAverageMaturity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void computes_data();
    void computes();
    void sharesAddUpToTheAverage();
};

void TestAverageMaturity::computes_data()
{
    QTest::addColumn<QDate>("islem");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<OptRate>("rate");
    QTest::addColumn<double>("average");
    QTest::addColumn<QDate>("averageDate");
    QTest::addColumn<Ints>("gun");
    QTest::addColumn<Doubles>("valor");
    QTest::addColumn<Doubles>("valorTutar");

    const QDate mar1 = d(2024, 3, 1);
    const Rows example{row(d(2024, 3, 31), 1000), row(d(2024, 4, 30), 3000)};

    // Worked example: 30 and 60 days from the transaction date give (30 × 1000 + 60 × 3000) / 4000
    // = 52.5, so the date moves 52 days to 22.04. The shares are 30 × 1000 / 4000 = 7.5 and 60 ×
    // 3000 / 4000 = 45. Without a rate the discounted column stays 0.
    QTest::newRow("two rows, no rate") << mar1 << example << OptRate{} << 52.5 << d(2024, 4, 22)
                                       << Ints{30, 60} << Doubles{7.5, 45} << Doubles{0, 0};
    // With rate 3, each amount loses amount × 3/100/30 × its share: 1000 − 1000 × 0.001 × 7.5 =
    // 992.5 and 3000 − 3000 × 0.001 × 45 = 2865.
    QTest::newRow("two rows, rate 3") << mar1 << example << OptRate{3.0} << 52.5 << d(2024, 4, 22)
                                      << Ints{30, 60} << Doubles{7.5, 45} << Doubles{992.5, 2865};
    // Zero and negative rates act like no rate: the discounted column is 0, not the amount.
    QTest::newRow("rate 0 discounts nothing")
        << mar1 << example << OptRate{0.0} << 52.5 << d(2024, 4, 22) << Ints{30, 60}
        << Doubles{7.5, 45} << Doubles{0, 0};
    QTest::newRow("negative rate discounts nothing")
        << mar1 << example << OptRate{-2.0} << 52.5 << d(2024, 4, 22) << Ints{30, 60}
        << Doubles{7.5, 45} << Doubles{0, 0};
    // The 0-day row has share 0 and keeps its full 500 at rate 3. The 10-day row has share 10 ×
    // 500 / 1000 = 5, so it keeps 497.5.
    QTest::newRow("maturity on the transaction date keeps its amount")
        << mar1 << Rows{row(mar1, 500), row(d(2024, 3, 11), 500)} << OptRate{3.0} << 5.0
        << d(2024, 3, 6) << Ints{0, 10} << Doubles{0, 5} << Doubles{500, 500 - 500 * 0.001 * 5};
    // (-10*100 + 5*300) / 400 = 1.25; the date moves 1 day.
    QTest::newRow("earlier maturity pulls the average down")
        << mar1 << Rows{row(d(2024, 2, 20), 100), row(d(2024, 3, 6), 300)} << OptRate{} << 1.25
        << d(2024, 3, 2) << Ints{-10, 5} << Doubles{-2.5, 3.75} << Doubles{0, 0};
    // (-10*300 + 5*100) / 400 = -6.25; truncated toward zero: 6 days back.
    QTest::newRow("negative average truncates toward zero")
        << mar1 << Rows{row(d(2024, 2, 20), 300), row(d(2024, 3, 6), 100)} << OptRate{} << -6.25
        << d(2024, 2, 24) << Ints{-10, 5} << Doubles{-7.5, 1.25} << Doubles{0, 0};
    // 12.97 days adds 12: (13*97 + 12*3) / 100 = 12.97.
    QTest::newRow("fractional average adds whole days")
        << mar1 << Rows{row(d(2024, 3, 14), 97), row(d(2024, 3, 13), 3)} << OptRate{} << 12.97
        << d(2024, 3, 13) << Ints{13, 12} << Doubles{12.61, 0.36} << Doubles{0, 0};
    // The empty amount still gets its 90 days but adds to neither sum. The average is therefore
    // the other row's 30 days, and the empty row's share and discounted amount are 0.
    QTest::newRow("row without an amount counts nothing")
        << mar1 << Rows{row(d(2024, 3, 31), 1000), row(d(2024, 5, 30), std::nullopt)}
        << OptRate{3.0} << 30.0 << d(2024, 3, 31) << Ints{30, 90} << Doubles{30, 0}
        << Doubles{1000 - 1000 * 0.001 * 30, 0};
    // With a zero total nothing is divided. The average is 0, the date is the transaction date,
    // and shares and discounted amounts are 0, while the days are still filled in.
    QTest::newRow("all amounts empty or zero")
        << mar1 << Rows{row(d(2024, 3, 31), std::nullopt), row(d(2024, 4, 30), 0)} << OptRate{3.0}
        << 0.0 << mar1 << Ints{30, 60} << Doubles{0, 0} << Doubles{0, 0};
    // 30.12.1899 to 01.03.2024: -45352 days, weighted like any other row.
    QTest::newRow("row without a maturity counts from day zero")
        << mar1 << Rows{row(std::nullopt, 100), row(d(2024, 3, 31), 100)} << OptRate{}
        << (-45352.0 + 30.0) / 2 << mar1.addDays(-22661) << Ints{-45352, 30} << Doubles{-22676, 15}
        << Doubles{0, 0};
    // No rows give empty result lists, an average of 0, and a date that falls back to the
    // transaction date.
    QTest::newRow("no rows") << mar1 << Rows{} << OptRate{3.0} << 0.0 << mar1 << Ints{} << Doubles{}
                             << Doubles{};
    // A negative amount is not skipped: (10 × −100 + 20 × 300) / 200 = 25, with shares −1000 / 200
    // = −5 and 6000 / 200 = 30.
    QTest::newRow("negative amount is weighed as given")
        << mar1 << Rows{row(d(2024, 3, 11), -100), row(d(2024, 3, 21), 300)} << OptRate{} << 25.0
        << d(2024, 3, 26) << Ints{10, 20} << Doubles{-5, 30} << Doubles{0, 0};
}

void TestAverageMaturity::computes()
{
    QFETCH(QDate, islem);
    QFETCH(Rows, rows);
    QFETCH(OptRate, rate);
    QFETCH(double, average);
    QFETCH(QDate, averageDate);
    QFETCH(Ints, gun);
    QFETCH(Doubles, valor);
    QFETCH(Doubles, valorTutar);

    // One call gives the average and every row's result; result rows are compared by index, so
    // they are expected in input order.
    const AverageMaturityResult r = computeAverageMaturity(islem, rows, rate);
    QCOMPARE(r.averageDays, average);
    QCOMPARE(r.averageDate, averageDate);
    // The size check comes first so that the indexed reads below stay in range.
    QCOMPARE(r.rows.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(r.rows[i].gun, gun[i]);
        QCOMPARE(r.rows[i].valor, valor[i]);
        QCOMPARE(r.rows[i].valorTutar, valorTutar[i]);
    }
}

// The footer sum of the shares shows the same as the average, up to the last digits.
void TestAverageMaturity::sharesAddUpToTheAverage()
{
    const Rows rows{row(QDate(2024, 3, 31), 1234.56), row(QDate(2024, 6, 17), 999.99),
                    row(QDate(2023, 12, 1), 17), row(QDate(2025, 1, 9), 50000.01)};
    // The rate only feeds the discounted column; the shares checked here do not depend on it.
    const AverageMaturityResult r = computeAverageMaturity(QDate(2024, 3, 1), rows, 2.75);
    double sum = 0;
    for (const MaturityRowResult &x : r.rows)
        sum += x.valor;
    // The sum is compared both as formatted text, as the footer shows it, and within an absolute
    // 1e-9. Summing per-row divisions can differ from the single division of the average in the
    // last bits.
    QCOMPARE(formatAmountPlain(sum), formatAmountPlain(r.averageDays));
    QVERIFY(qAbs(sum - r.averageDays) < 1e-9);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAverageMaturity)
#include "test_averagematurity.moc"
