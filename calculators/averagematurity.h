#pragma once

#include <QDate>
#include <QList>
#include <optional>

namespace ks {

// One row of the average maturity calculator as typed: both values may be empty.
struct MaturityRow
{
    std::optional<QDate> vade;   // maturity date
    std::optional<double> tutar; // amount
};

// What the calculation writes back into a row.
struct MaturityRowResult
{
    int gun = 0;           // days from the transaction date to the maturity
    double valor = 0;      // the row's share of the average days
    double valorTutar = 0; // amount less the interest on its share, 0 without a rate
};

struct AverageMaturityResult
{
    double averageDays = 0; // "Ort. Valör Gün", not rounded
    QDate averageDate;      // "Ort. Valör Tarihi"
    QList<MaturityRowResult> rows;
};

// The date an empty maturity counts as: day value 0 of the original date type.
QDate maturityDateZero();

// Amount-weighted average days from `transactionDate` to the maturities, with each row's share
// and, for a positive monthly rate in percent, the amount discounted by the interest on that
// share over 30-day months. All in double; only the day counts are whole numbers. An empty
// maturity counts as maturityDateZero(), an empty amount as 0 in the sums.
AverageMaturityResult computeAverageMaturity(const QDate &transactionDate,
                                             const QList<MaturityRow> &rows,
                                             std::optional<double> monthlyRatePercent);

} // namespace ks
