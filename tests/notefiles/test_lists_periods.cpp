// The maturity periods of the due tab's filter menu.
#include "notefiles/listfilters.h"

#include <QtTest>

using namespace ks;

// Data-driven checks of periodSpan, which turns a DuePeriod and a reference day into a span.
// periods() compares until with last.addDays(1), so the span is half-open: from is the first day
// kept and until is the day after the last one.
class TestListPeriods : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periods_data()
    {
        QTest::addColumn<QDate>("today");
        // The period travels through the table as an int. Each row casts its DuePeriod to int, and
        // periods() casts it back with DuePeriod(period).
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last"); // last day kept
        // 13 March 2024 is a Wednesday and is the reference day for the first nine rows. With the
        // default week start on Monday, its week runs from Monday the 11th to Sunday the 17th.
        const QDate wed(2024, 3, 13);
        QTest::newRow("yesterday")
            << wed << int(DuePeriod::Yesterday) << QDate(2024, 3, 12) << QDate(2024, 3, 12);
        QTest::newRow("today") << wed << int(DuePeriod::Today) << wed << wed;
        QTest::newRow("tomorrow") << wed << int(DuePeriod::Tomorrow) << QDate(2024, 3, 14)
                                  << QDate(2024, 3, 14);
        QTest::newRow("this week")
            << wed << int(DuePeriod::ThisWeek) << QDate(2024, 3, 11) << QDate(2024, 3, 17);
        // Next week is this week moved by seven days: Monday 18 to Sunday 24 March.
        QTest::newRow("next week")
            << wed << int(DuePeriod::NextWeek) << QDate(2024, 3, 18) << QDate(2024, 3, 24);
        QTest::newRow("this month")
            << wed << int(DuePeriod::ThisMonth) << QDate(2024, 3, 1) << QDate(2024, 3, 31);
        QTest::newRow("next month")
            << wed << int(DuePeriod::NextMonth) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
        QTest::newRow("this year")
            << wed << int(DuePeriod::ThisYear) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
        // Year periods run from January 1 to December 31, and next year adds one to the year.
        QTest::newRow("next year")
            << wed << int(DuePeriod::NextYear) << QDate(2025, 1, 1) << QDate(2025, 12, 31);
        // A Sunday ends its week; a Monday starts one.
        QTest::newRow("sunday") << QDate(2024, 3, 17) << int(DuePeriod::ThisWeek)
                                << QDate(2024, 3, 11) << QDate(2024, 3, 17);
        // A Monday is the first day of its own week, so 18 March opens the 18–24 span rather than
        // closing the week before.
        QTest::newRow("monday") << QDate(2024, 3, 18) << int(DuePeriod::ThisWeek)
                                << QDate(2024, 3, 18) << QDate(2024, 3, 24);
        // 1 January 2025 is a Wednesday, so its week reaches back to Monday 30 December 2024 and
        // spans two years.
        QTest::newRow("week over new year") << QDate(2025, 1, 1) << int(DuePeriod::ThisWeek)
                                            << QDate(2024, 12, 30) << QDate(2025, 1, 5);
        // Month arithmetic wraps at the year end.
        QTest::newRow("november next month") << QDate(2024, 11, 20) << int(DuePeriod::NextMonth)
                                             << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("december this month") << QDate(2024, 12, 5) << int(DuePeriod::ThisMonth)
                                             << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("december next month") << QDate(2024, 12, 5) << int(DuePeriod::NextMonth)
                                             << QDate(2025, 1, 1) << QDate(2025, 1, 31);
        // From 31 January the next month is the whole of February, not a day count that would land
        // in March. 2024 is a leap year, so it ends on the 29th.
        QTest::newRow("january next month, leap") << QDate(2024, 1, 31) << int(DuePeriod::NextMonth)
                                                  << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // Yesterday of New Year's Day falls in the previous year.
        QTest::newRow("yesterday over year end") << QDate(2025, 1, 1) << int(DuePeriod::Yesterday)
                                                 << QDate(2024, 12, 31) << QDate(2024, 12, 31);
    }
    void periods()
    {
        QFETCH(QDate, today);
        QFETCH(int, period);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // periodSpan is called here with only two arguments. weekStartDay() passes a third, the
        // first day of the week.
        const DateSpan s = periodSpan(DuePeriod(period), today);
        QCOMPARE(s.from, first);
        // until is exclusive: for "today" on 13 March it must be 14 March. contains() has to agree
        // on both ends, as the following checks test.
        QCOMPARE(s.until, last.addDays(1));
        QVERIFY(s.contains(first));
        QVERIFY(s.contains(last));
        QVERIFY(!s.contains(first.addDays(-1)));
        QVERIFY(!s.contains(last.addDays(1)));
        // An invalid (null) QDate must fall outside every span.
        QVERIFY(!s.contains(QDate()));
    }

    // The week start from other first days of the week (0 = Monday ... 6 = Sunday).
    void weekStartDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QDate>("start");
        // Codes run from 0 for Monday to 6 for Sunday. Sunday-first from Wednesday 13 March steps
        // back three days to Sunday 10 March.
        QTest::newRow("sunday first, on wednesday")
            << QDate(2024, 3, 13) << 6 << QDate(2024, 3, 10);
        // On the first day of the week itself, the start is that same day.
        QTest::newRow("sunday first, on sunday") << QDate(2024, 3, 17) << 6 << QDate(2024, 3, 17);
        // Saturday-first from Friday 15 March steps back six days to Saturday 9 March.
        QTest::newRow("saturday first, on friday") << QDate(2024, 3, 15) << 5 << QDate(2024, 3, 9);
        // Wednesday-first (2) from Tuesday 12 March steps back six days to Wednesday 6 March, not
        // forward to the 13th.
        QTest::newRow("wednesday first, on tuesday")
            << QDate(2024, 3, 12) << 2 << QDate(2024, 3, 6);
        // Monday-first from Saturday 16 March gives Monday 11 March, the same start the default
        // gives.
        QTest::newRow("monday first, on saturday") << QDate(2024, 3, 16) << 0 << QDate(2024, 3, 11);
    }
    void weekStartDay()
    {
        QFETCH(QDate, today);
        QFETCH(int, firstDay);
        QFETCH(QDate, start);
        QCOMPARE(weekStart(today, firstDay), start);
        // periodSpan takes the same first-day code as weekStart. Next week must begin exactly
        // seven days after that week start.
        QCOMPARE(periodSpan(DuePeriod::NextWeek, today, firstDay).from, start.addDays(7));
    }

    // The menu's order is checked by caption. Only the first and last entries have their
    // objectName checked.
    void menuItemsInOrder()
    {
        QStringList captions;
        for (const DuePeriodItem &i : duePeriodItems())
            captions << i.caption;
        QCOMPARE(captions,
                 (QStringList{"Vade Tarihi : Dün", "Vade Tarihi : Bugün", "Vade Tarihi : Yarın",
                              "Vade Tarihi : Bu hafta içinde", "Vade Tarihi : Bir sonraki hafta",
                              "Vade Tarihi : Bu ay içinde", "Vade Tarihi : Bir sonraki ay",
                              "Vade Tarihi : Bu yıl içinde", "Vade Tarihi : Bir sonraki yıl"}));
        QCOMPARE(duePeriodItems().first().objectName, QStringLiteral("VadeTarihiDn1"));
        QCOMPARE(duePeriodItems().last().objectName, QStringLiteral("VadeTarihiBirsonrakiyl1"));
    }
};

QTEST_GUILESS_MAIN(TestListPeriods)
#include "test_lists_periods.moc"
