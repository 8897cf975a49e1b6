#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace ks {

// The maturity periods of the "Kayıt Filtrele" menu, in menu order.
enum class DuePeriod {
    Yesterday,
    Today,
    Tomorrow,
    ThisWeek,
    NextWeek,
    ThisMonth,
    NextMonth,
    ThisYear,
    NextYear,
};

// A span of days: from `from` (included) up to `until` (excluded).
struct DateSpan
{
    QDate from;
    QDate until;
    bool contains(const QDate &d) const { return d.isValid() && from <= d && d < until; }
    friend bool operator==(const DateSpan &, const DateSpan &) = default;
};

// First day of the week as the regional settings number it: 0 = Monday ... 6 = Sunday.
// Turkish regional settings start the week on Monday.
inline constexpr int kMondayFirst = 0;

// The latest day on or before `today` that falls on the first day of the week.
QDate weekStart(const QDate &today, int firstDayOfWeek = kMondayFirst);

// The span a period covers, seen from `today`.
DateSpan periodSpan(DuePeriod period, const QDate &today, int firstDayOfWeek = kMondayFirst);

// The first day of the week of the current user's regional settings (0 = Monday), Monday
// when the system does not say.
int systemFirstDayOfWeek();

struct DuePeriodItem
{
    DuePeriod period;
    QString objectName; // menu item component
    QString caption;
};
const QList<DuePeriodItem> &duePeriodItems();

} // namespace ks

namespace ks {

struct Session;
class TFRMANAFORM;

// The commands of the list tabs on the main window: showing the due and all-notes tabs,
// jumping to a row's note file, the "Kayıt Filtrele" menu, and "Kayıt Arama" and
// "Excel'e Aktar" of the three lists and of the debtor list.
void connectListCommands(TFRMANAFORM &w, Session &ctx);

} // namespace ks
