#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace ks {

// One note of an instalment plan: its maturity and its amount in whole kuruş.
struct PlanNote
{
    QDate maturity;
    qint64 kurus = 0;
    friend bool operator==(const PlanNote &, const PlanNote &) = default;
};

// The plan's values once read from the window.
struct PlanParameters
{
    qint64 amountKurus = 0;        // "İşlem Tutarı"
    qint64 downPaymentKurus = 0;   // "Peşinat"
    QDate start;                   // "Vade Başlangıç Tarihi"
    std::optional<int> dayOfMonth; // "Her ayın"; without it the interval applies
    int intervalDays = 30;         // "Vade Aralığı"
    int count = 0;                 // "Senet Adedi", at least 1
};

// Splits amount − down payment over count notes. The instalment is the even-rounded
// (banker's) kuruş of the share as a double; the last note takes what is left, so the notes
// always add up exactly. The first note falls on the start date; the next ones either on the
// given day of each following month (clamped to the month's length, counted from the start
// month) or a fixed number of days apart.
QList<PlanNote> buildPlan(const PlanParameters &p);

// The plan window's inputs as typed.
struct PlanTexts
{
    QString issueDate;   // "Düzenleme Tarihi"
    QString amount;      // "İşlem Tutarı"
    QString downPayment; // "Peşinat"
    QString startDate;   // "Vade Başlangıç Tarihi"
    QString dayOfMonth;  // "Her ayın"
    QString interval;    // "Vade Aralığı"
    QString count;       // "Senet Adedi"
};

enum class PlanInput { IssueDate, Amount, DownPayment, StartDate, DayOfMonth, Interval, Count };

struct PlanOutcome
{
    enum class Status {
        Ok,
        Silent,  // "İşlem Tutarı" not above 0: the generation stops without a word
        Refused, // a message for the user, focus on `input`
    };
    Status status = Status::Ok;
    QString message;
    PlanInput input = PlanInput::Count;
    QDate issueDate;
    PlanParameters parameters;
    QList<PlanNote> notes;
    bool ok() const { return status == Status::Ok; }
};

// Reads and checks the typed inputs, then builds the plan. The count is checked first
// ("Senet adedi giriniz."), then the amount (silently), then everything else.
PlanOutcome generatePlan(const PlanTexts &texts);

// Amounts as typed: "1.234,56", "1234,5", empty for 0; rounded to the kuruş.
std::optional<qint64> parseKurus(const QString &text);

} // namespace ks
