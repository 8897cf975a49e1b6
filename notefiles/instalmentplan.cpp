/*
 * Turns the plan window's typed texts into checked PlanParameters and the notes they yield.
 * generatePlan reads the inputs in a fixed order: count, amount, down payment, issue date, start
 * date, then either the day of month or the interval. It stops at the first bad input with a
 * PlanOutcome that names it, and only then calls buildPlan. parseWhole and parseKurus both go
 * through parseAmount, so counts, intervals and amounts accept one number format. buildPlan itself
 * only guards against a count below 1, so every other limit must already hold when it runs.
 */
#include "notefiles/instalmentplan.h"

#include "platform/formats.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Limits that keep every figure exact in a double and every date inside the database's range.
constexpr int kMaxCount = 999;
// Checked only against the amount; the down payment stays under it because it must be smaller than
// the amount.
constexpr qint64 kMaxKurus = 99'999'999'999'999; // 999.999.999.999,99
const QDate kLastDate(9999, 12, 31);

PlanOutcome refuse(PlanInput input, const QString &message)
{
    PlanOutcome o;
    o.status = PlanOutcome::Status::Refused;
    o.input = input;
    o.message = message;
    return o;
}

// A whole number as the ",0" editors show it ("1.000"); empty reads 0.
enum class Whole { Ok, NotANumber, Fraction };
// Rejects magnitudes above 1e15 before the qint64 cast, so the cast stays in range. On Fraction,
// *out is left untouched: "2,5" returns Fraction and the caller keeps its initial value.
Whole parseWhole(const QString &text, qint64 *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = 0;
        return Whole::Ok;
    }
    const std::optional<double> v = parseAmount(t);
    if (!v || std::abs(*v) > 1e15)
        return Whole::NotANumber;
    if (*v != std::floor(*v))
        return Whole::Fraction;
    *out = qint64(*v);
    return Whole::Ok;
}

} // namespace

std::optional<qint64> parseKurus(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const std::optional<double> v = parseAmount(t);
    if (!v || std::abs(*v) > 1e15)
        return std::nullopt;
    return toKurus(*v);
}

QList<PlanNote> buildPlan(const PlanParameters &p)
{
    QList<PlanNote> notes;
    const int n = p.count;
    if (n < 1)
        return notes;
    // B and the share are doubles, as the plan has always been computed: the share is brought
    // to kuruş with ties to the even neighbour (rint under the default rounding mode).
    const double b = double(p.amountKurus) / 100.0 - double(p.downPaymentKurus) / 100.0;
    // For example, 1.000,00 over 3 notes with no down payment: b = 1000, and b / 3 / 0.01 ≈
    // 33333.33, so share = 33333 kuruş.
    const qint64 share = qint64(std::rint((b / n) / 0.01));
    // The remainder goes on the last note; summed in kuruş so the notes add up exactly.
    const qint64 last = (p.amountKurus - p.downPaymentKurus) - qint64(n - 1) * share;

    int year = p.start.year();
    int month = p.start.month();
    QDate due = p.start;
    notes.reserve(n);
    for (int k = 1; k <= n; ++k) {
        notes.append(PlanNote{due, k == n ? last : share});
        // In monthly mode the first note keeps the start date even when its day differs from
        // dayOfMonth. Each later note moves one month on and takes dayOfMonth, clamped to that
        // month's length. For example, start 15.01.2024 with day 31 gives 15.01, 29.02 and 31.03.
        if (p.dayOfMonth) {
            if (++month > 12) {
                month = 1;
                ++year;
            }
            const int days = QDate(year, month, 1).daysInMonth();
            due = QDate(year, month, std::min(*p.dayOfMonth, days));
        } else {
            due = due.addDays(p.intervalDays);
        }
    }
    return notes;
}

PlanOutcome generatePlan(const PlanTexts &t)
{
    qint64 count = 0;
    // A negative fraction such as "-1,5" is a Fraction that is not above 0. It falls through with
    // count still 0, so the count <= 0 check refuses it instead of the whole-number message.
    switch (parseWhole(t.count, &count)) {
    case Whole::NotANumber:
        return refuse(PlanInput::Count, u"Senet adedi için geçerli bir sayı giriniz."_s);
    case Whole::Fraction:
        if (parseAmount(t.count.trimmed()).value_or(0) > 0)
            return refuse(PlanInput::Count, u"Senet adedi tam sayı olmalıdır."_s);
        break;
    case Whole::Ok:
        break;
    }
    if (count <= 0)
        return refuse(PlanInput::Count, u"Senet adedi giriniz."_s);
    if (count > kMaxCount)
        return refuse(PlanInput::Count, u"Senet adedi en fazla %1 olabilir."_s.arg(kMaxCount));

    const std::optional<qint64> amount = parseKurus(t.amount);
    if (!amount)
        return refuse(PlanInput::Amount, u"İşlem Tutarı için geçerli bir tutar giriniz."_s);
    // A zero, negative or empty amount yields Silent with no message, so the window simply stops
    // generating.
    if (*amount <= 0) {
        PlanOutcome o;
        o.status = PlanOutcome::Status::Silent;
        o.input = PlanInput::Amount;
        return o;
    }
    if (*amount > kMaxKurus)
        return refuse(PlanInput::Amount,
                      u"İşlem Tutarı en fazla %1 olabilir."_s.arg(formatKurusPlain(kMaxKurus)));

    const std::optional<qint64> down = parseKurus(t.downPayment);
    if (!down)
        return refuse(PlanInput::DownPayment, u"Peşinat için geçerli bir tutar giriniz."_s);
    if (*down < 0)
        return refuse(PlanInput::DownPayment, u"Peşinat eksi olamaz."_s);
    // Refusing down >= amount keeps the sum to split positive, so buildPlan always works from b >
    // 0.
    if (*down >= *amount)
        return refuse(PlanInput::DownPayment, u"Peşinat İşlem Tutarından küçük olmalıdır."_s);

    // An empty mask leaves only its dots behind.
    const auto blankDate = [](const QString &s) {
        return QString(s).remove(u'.').trimmed().isEmpty();
    };
    if (blankDate(t.issueDate))
        return refuse(PlanInput::IssueDate, u"Düzenleme Tarihini giriniz."_s);
    const std::optional<QDate> issue = parseDate(t.issueDate);
    if (!issue)
        return refuse(PlanInput::IssueDate,
                      u"Düzenleme Tarihi geçerli bir tarih değil: %1"_s.arg(t.issueDate.trimmed()));
    if (blankDate(t.startDate))
        return refuse(PlanInput::StartDate, u"Vade Başlangıç Tarihini giriniz."_s);
    const std::optional<QDate> start = parseDate(t.startDate);
    if (!start)
        return refuse(
            PlanInput::StartDate,
            u"Vade Başlangıç Tarihi geçerli bir tarih değil: %1"_s.arg(t.startDate.trimmed()));

    PlanParameters p;
    p.amountKurus = *amount;
    p.downPaymentKurus = *down;
    p.start = *start;
    p.count = int(count);

    const QString day = t.dayOfMonth.trimmed();
    if (!day.isEmpty()) {
        static const QRegularExpression digits(u"^\\d{1,2}$"_s);
        // Anything but one or two digits maps to 0 and fails the range check, as do "3a" and "0";
        // "07" reads as 7.
        const int h = digits.match(day).hasMatch() ? day.toInt() : 0;
        if (h < 1 || h > 31)
            return refuse(PlanInput::DayOfMonth,
                          u"\"Her ayın\" alanına 1 ile 31 arasında bir gün giriniz ya da alanı "
                          u"boş bırakınız."_s);
        p.dayOfMonth = h;
        // Month by month from the start month: the last note's month bounds the dates.
        const QDate lastMonth = QDate(start->year(), start->month(), 1).addMonths(p.count - 1);
        if (!lastMonth.isValid() || lastMonth > kLastDate)
            return refuse(PlanInput::Count, u"Son senedin vadesi 31.12.9999 tarihini geçiyor."_s);
    } else {
        // The interval matters only when no day of the month is given.
        qint64 interval = 0;
        switch (parseWhole(t.interval, &interval)) {
        case Whole::NotANumber:
            return refuse(PlanInput::Interval,
                          u"Vade Aralığı için geçerli bir gün sayısı giriniz."_s);
        case Whole::Fraction:
            return refuse(PlanInput::Interval, u"Vade Aralığı tam gün sayısı olmalıdır."_s);
        case Whole::Ok:
            break;
        }
        if (interval < 1)
            return refuse(PlanInput::Interval, u"Vade Aralığı en az 1 gün olmalıdır."_s);
        // The last note falls (count − 1) intervals after the start. The bound is compared in
        // Julian days, so no QDate is built past the limit.
        if (start->toJulianDay() + interval * (p.count - 1) > kLastDate.toJulianDay())
            return refuse(PlanInput::Interval,
                          u"Son senedin vadesi 31.12.9999 tarihini geçiyor."_s);
        p.intervalDays = int(interval);
    }

    PlanOutcome o;
    o.issueDate = *issue;
    o.parameters = p;
    o.notes = buildPlan(p);
    return o;
}

} // namespace ks
