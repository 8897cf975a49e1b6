// The instalment plan: amounts to the kuruş with the remainder on the last note, maturities
// by day of month or by fixed interval, and the checks on what the user typed.
#include "notefiles/instalmentplan.h"

#include <QtTest>
#include <numeric>

using namespace ks;

using Kurus = QList<qint64>;
using Dates = QList<QDate>;

namespace {

// Parses day.month.year text with the "dd.MM.yyyy" pattern; text that does not match the pattern
// gives an invalid QDate, so the table rows spell every date in full.
QDate d(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy"));
}

// Keeps the order of the texts, because each list is compared element by element with the plan's
// maturities, and the first entry is the start date itself.
Dates dates(std::initializer_list<const char *> texts)
{
    Dates out;
    for (const char *t : texts)
        out.append(d(t));
    return out;
}

// Returns a form that generatePlan accepts: 1.000,00 over three notes, no down payment, an empty
// "Her ayın" so the 30-day interval applies, and trailing blanks that must be tolerated. Each
// typedInputs row overrides one field of it. The "valid" row then expects notes of 33333, 33333
// and 33334 kuruş.
PlanTexts validTexts()
{
    PlanTexts t;
    t.issueDate = QStringLiteral("10.01.2024");
    t.amount = QStringLiteral("1.000,00 ");
    t.downPayment = QStringLiteral("0,00 ");
    t.startDate = QStringLiteral("15.01.2024");
    t.dayOfMonth = QString();
    t.interval = QStringLiteral("30 ");
    t.count = QStringLiteral("3 ");
    return t;
}

} // namespace

class TestInstalmentPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Amounts are in kuruş. Each note gets the share rounded, and the last note takes the rest.
    // For 100000 over 6, the share is 16666.67, which rounds to 16667; five of those make 83335,
    // so the last note gets 16665. For the largest amount over 7, six shares of 14285714285714
    // leave 14285714285715 for the last note.
    void amounts_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("down");
        QTest::addColumn<int>("count");
        QTest::addColumn<Kurus>("expected");

        QTest::newRow("1000 over 3") << 100000LL << 0LL << 3 << Kurus{33333, 33333, 33334};
        QTest::newRow("1000 over 6: remainder below the share")
            << 100000LL << 0LL << 6 << Kurus{16667, 16667, 16667, 16667, 16667, 16665};
        QTest::newRow("one note takes everything") << 100000LL << 0LL << 1 << Kurus{100000};
        // Exact halves go to the even kuruş, not up.
        QTest::newRow("0,05 over 2: half to even below") << 5LL << 0LL << 2 << Kurus{2, 3};
        // 15 / 2 = 7.5 goes to the even 8, so the last note is left with 7.
        QTest::newRow("0,15 over 2: half to even above") << 15LL << 0LL << 2 << Kurus{8, 7};
        // 100001 / 2 = 50000.5 goes to the even 50000, and the last note takes 50001; for 100003,
        // 50001.5 goes to 50002.
        QTest::newRow("1000,01 over 2") << 100001LL << 0LL << 2 << Kurus{50000, 50001};
        QTest::newRow("1000,03 over 2") << 100003LL << 0LL << 2 << Kurus{50002, 50001};
        QTest::newRow("1 kuruş over 3") << 1LL << 0LL << 3 << Kurus{0, 0, 1};
        QTest::newRow("down payment taken off first")
            << 120000LL << 20000LL << 4 << Kurus{25000, 25000, 25000, 25000};
        // 100000 - 1 = 99999 divides exactly into three notes of 33333, so no remainder reaches
        // the last note.
        QTest::newRow("down payment of a kuruş")
            << 100000LL << 1LL << 3 << Kurus{33333, 33333, 33333};
        QTest::newRow("largest amount over 7")
            << 99999999999999LL << 0LL << 7
            << Kurus{14285714285714, 14285714285714, 14285714285714, 14285714285714,
                     14285714285714, 14285714285714, 14285714285715};
    }
    // The sum check shows that the notes always add up to the amount less the down payment,
    // whatever the rounding did. The start date is fixed because these rows test only the amounts.
    void amounts()
    {
        QFETCH(qint64, amount);
        QFETCH(qint64, down);
        QFETCH(int, count);
        QFETCH(Kurus, expected);
        PlanParameters p;
        p.amountKurus = amount;
        p.downPaymentKurus = down;
        p.start = d("01.03.2024");
        p.count = count;
        const QList<PlanNote> plan = buildPlan(p);
        Kurus got;
        for (const PlanNote &n : plan)
            got.append(n.kurus);
        QCOMPARE(got, expected);
        QCOMPARE(std::accumulate(got.begin(), got.end(), qint64(0)), amount - down);
    }

    // A positive day sets the day of the month, clamped to the month's length. With no day,
    // interval days are added to the previous maturity. The second note falls in the month after
    // the start month even when the chosen day is still ahead in that month: starting on
    // 15.01.2024 with day 31 gives 29.02.2024, not 31.01.2024.
    void maturities_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("day"); // 0: "Her ayın" empty
        QTest::addColumn<int>("interval");
        QTest::addColumn<Dates>("expected");

        QTest::newRow("day 31 through a leap February")
            << d("15.01.2024") << 31 << 30
            << dates({"15.01.2024", "29.02.2024", "31.03.2024", "30.04.2024"});
        QTest::newRow("day 31 through a common February")
            << d("15.01.2023") << 31 << 30 << dates({"15.01.2023", "28.02.2023", "31.03.2023"});
        QTest::newRow("day 29 in 2100, not a leap year")
            << d("29.01.2100") << 29 << 30 << dates({"29.01.2100", "28.02.2100", "29.03.2100"});
        QTest::newRow("day 30 in 2000, a leap year")
            << d("30.01.2000") << 30 << 30 << dates({"30.01.2000", "29.02.2000", "30.03.2000"});
        QTest::newRow("start on the 31st, then day 5")
            << d("31.01.2024") << 5 << 30 << dates({"31.01.2024", "05.02.2024", "05.03.2024"});
        // Clamping to 29.02 does not carry into March: March and April fall on the 30th again.
        QTest::newRow("months counted from the start, not the clamped date")
            << d("31.01.2024") << 30 << 30
            << dates({"31.01.2024", "29.02.2024", "30.03.2024", "30.04.2024"});
        QTest::newRow("December rolls into January")
            << d("20.12.2024") << 10 << 30 << dates({"20.12.2024", "10.01.2025", "10.02.2025"});
        QTest::newRow("day 31 from November over the year end")
            << d("01.11.2024") << 31 << 30
            << dates({"01.11.2024", "31.12.2024", "31.01.2025", "28.02.2025"});
        // 2024 is a leap year: 31.01 + 30 days = 01.03, and 01.03 + 30 days = 31.03.
        QTest::newRow("interval 30 from the 31st")
            << d("31.01.2024") << 0 << 30 << dates({"31.01.2024", "01.03.2024", "31.03.2024"});
        QTest::newRow("interval 7 over the year end")
            << d("28.12.2024") << 0 << 7 << dates({"28.12.2024", "04.01.2025", "11.01.2025"});
        QTest::newRow("one note on the start date")
            << d("29.02.2024") << 31 << 30 << dates({"29.02.2024"});
    }
    // The interval is set even on day rows, so those rows also show that a day of the month wins
    // over the interval. The note count comes from the expected list.
    void maturities()
    {
        QFETCH(QDate, start);
        QFETCH(int, day);
        QFETCH(int, interval);
        QFETCH(Dates, expected);
        PlanParameters p;
        p.amountKurus = 100000;
        p.start = start;
        if (day > 0)
            p.dayOfMonth = day;
        p.intervalDays = interval;
        p.count = int(expected.size());
        Dates got;
        for (const PlanNote &n : buildPlan(p))
            got.append(n.maturity);
        QCOMPARE(got, expected);
    }

    // What the window hands over as typed, checked in order: count, amount, then the rest.
    void typedInputs_data()
    {
        using S = PlanOutcome::Status;
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("message");

        // Names and field keys are ASCII, but text and messages hold Turkish letters, hence
        // fromUtf8 for those.
        const auto row = [](const char *name, const char *field, const char *text, S s,
                            PlanInput in, const char *msg) {
            QTest::newRow(name) << QString::fromLatin1(field) << QString::fromUtf8(text) << int(s)
                                << int(in) << QString::fromUtf8(msg);
        };
        // The input column matters only for Refused rows; typedInputs ignores it otherwise.
        row("valid", "count", "3 ", S::Ok, PlanInput::Count, "");
        row("count 0", "count", "0", S::Refused, PlanInput::Count, "Senet adedi giriniz.");
        row("count empty", "count", "", S::Refused, PlanInput::Count, "Senet adedi giriniz.");
        row("count negative", "count", "-3", S::Refused, PlanInput::Count, "Senet adedi giriniz.");
        row("count fractional", "count", "2,5", S::Refused, PlanInput::Count,
            "Senet adedi tam sayı olmalıdır.");
        row("count not a number", "count", "üç", S::Refused, PlanInput::Count,
            "Senet adedi için geçerli bir sayı giriniz.");
        row("count too large", "count", "1.000", S::Refused, PlanInput::Count,
            "Senet adedi en fazla 999 olabilir.");
        // Silent means the plan stops with an empty message and no notes. An empty amount is read
        // as 0 and ends the same way.
        row("amount 0 stops silently", "amount", "0,00", S::Silent, PlanInput::Amount, "");
        row("amount empty reads 0", "amount", "", S::Silent, PlanInput::Amount, "");
        row("amount not a number", "amount", "bin", S::Refused, PlanInput::Amount,
            "İşlem Tutarı için geçerli bir tutar giriniz.");
        row("down payment equal to the amount", "downPayment", "1.000", S::Refused,
            PlanInput::DownPayment, "Peşinat İşlem Tutarından küçük olmalıdır.");
        row("down payment negative", "downPayment", "-5", S::Refused, PlanInput::DownPayment,
            "Peşinat eksi olamaz.");
        // ".." is what an untouched date mask hands over, and it counts as empty, not as invalid.
        row("issue date empty mask", "issueDate", "..", S::Refused, PlanInput::IssueDate,
            "Düzenleme Tarihini giriniz.");
        row("issue date impossible", "issueDate", "30.02.2024", S::Refused, PlanInput::IssueDate,
            "Düzenleme Tarihi geçerli bir tarih değil: 30.02.2024");
        row("start date empty", "startDate", "", S::Refused, PlanInput::StartDate,
            "Vade Başlangıç Tarihini giriniz.");
        row("start date half typed", "startDate", "15.1.", S::Refused, PlanInput::StartDate,
            "Vade Başlangıç Tarihi geçerli bir tarih değil: 15.1.");
        const char *dayMsg =
            "\"Her ayın\" alanına 1 ile 31 arasında bir gün giriniz ya da alanı boş bırakınız.";
        // Each bad day text gets its own row named after it, all expecting the same message.
        for (const char *bad : {"0", "32", "-1", "1,5", "on"})
            row(qPrintable(QStringLiteral("day %1").arg(QString::fromUtf8(bad))), "dayOfMonth", bad,
                S::Refused, PlanInput::DayOfMonth, dayMsg);
        // Blanks around the day are trimmed, and the plan is accepted.
        row("day with blanks", "dayOfMonth", " 31 ", S::Ok, PlanInput::Count, "");
        row("interval 0", "interval", "0", S::Refused, PlanInput::Interval,
            "Vade Aralığı en az 1 gün olmalıdır.");
        row("interval fractional", "interval", "7,5", S::Refused, PlanInput::Interval,
            "Vade Aralığı tam gün sayısı olmalıdır.");
        // Dots group thousands, so this is two million days, and the last maturity would pass
        // 31.12.9999.
        row("interval beyond year 9999", "interval", "2.000.000", S::Refused, PlanInput::Interval,
            "Son senedin vadesi 31.12.9999 tarihini geçiyor.");
    }
    // The conditional chain picks the field to override; any name not listed falls through to the
    // interval. An accepted plan is checked against the form from validTexts. Every outcome that
    // is not ok, Silent included, must carry no notes.
    void typedInputs()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(int, input);
        QFETCH(QString, message);
        PlanTexts t = validTexts();
        QString *target = field == QLatin1String("count")         ? &t.count
                          : field == QLatin1String("amount")      ? &t.amount
                          : field == QLatin1String("downPayment") ? &t.downPayment
                          : field == QLatin1String("issueDate")   ? &t.issueDate
                          : field == QLatin1String("startDate")   ? &t.startDate
                          : field == QLatin1String("dayOfMonth")  ? &t.dayOfMonth
                                                                  : &t.interval;
        *target = text;
        const PlanOutcome o = generatePlan(t);
        QCOMPARE(int(o.status), status);
        QCOMPARE(o.message, message);
        if (o.status == PlanOutcome::Status::Refused)
            QCOMPARE(int(o.input), input);
        if (o.ok()) {
            QCOMPARE(o.issueDate, d("10.01.2024"));
            QCOMPARE(o.notes.size(), 3);
            QCOMPARE(o.notes.last().kurus, 33334);
        } else {
            QVERIFY(o.notes.isEmpty());
        }
    }

    // Both fields are bad here. Count 0 would be refused, while amount 0 would stop silently, so
    // the count message proves the count is checked first.
    void countCheckedBeforeAmount()
    {
        PlanTexts t = validTexts();
        t.count = QStringLiteral("0");
        t.amount = QStringLiteral("0");
        QCOMPARE(generatePlan(t).message, QStringLiteral("Senet adedi giriniz."));
    }

    // "Vade Aralığı" only counts when "Her ayın" is empty.
    void intervalOnlyWithoutDay()
    {
        PlanTexts t = validTexts();
        t.interval = QStringLiteral("yok");
        t.dayOfMonth = QStringLiteral("20");
        const PlanOutcome monthly = generatePlan(t);
        QVERIFY(monthly.ok());
        QCOMPARE(monthly.notes.at(1).maturity, d("20.02.2024"));
        QCOMPARE(monthly.notes.at(2).maturity, d("20.03.2024"));

        t.dayOfMonth.clear();
        t.interval = QStringLiteral("10");
        const PlanOutcome fixed = generatePlan(t);
        QVERIFY(fixed.ok());
        QCOMPARE(fixed.notes.at(1).maturity, d("25.01.2024"));
        QCOMPARE(fixed.notes.at(2).maturity, d("04.02.2024"));
    }

    // Seven monthly notes from 01.06.9999 end on 01.12.9999; an eighth would fall in year 10000
    // and is refused.
    void monthlyPlanPastYear9999Refused()
    {
        PlanTexts t = validTexts();
        t.startDate = QStringLiteral("01.06.9999");
        t.dayOfMonth = QStringLiteral("1");
        t.count = QStringLiteral("7"); // the seventh falls on 01.12.9999
        QVERIFY(generatePlan(t).ok());
        t.count = QStringLiteral("8");
        QCOMPARE(generatePlan(t).message,
                 QStringLiteral("Son senedin vadesi 31.12.9999 tarihini geçiyor."));
    }

    // A dot groups thousands and a comma marks decimals. Empty text gives 0, not an empty
    // optional. A third decimal rounds half away from zero, unlike the split between notes, which
    // rounds half to even.
    void typedAmountsRoundToKurus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("kurus");
        QTest::newRow("grouped") << "1.234,56 " << 123456LL;
        QTest::newRow("plain") << "1234,5" << 123450LL;
        QTest::newRow("empty") << "" << 0LL;
        QTest::newRow("third decimal, half away from zero") << "0,005" << 1LL;
    }
    void typedAmountsRoundToKurus()
    {
        QFETCH(QString, text);
        QFETCH(qint64, kurus);
        QCOMPARE(parseKurus(text), std::optional<qint64>(kurus));
    }
};

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestInstalmentPlan)
#include "test_instalmentplan.moc"
