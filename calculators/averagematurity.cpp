/*
 * Computes the amount-weighted average days from the transaction date in two passes: the first
 * collects day counts, the weighted sum and the total; the second gives each row's share of the
 * average and, for a positive rate, its discounted amount.
 */
#include "calculators/averagematurity.h"

#include <cmath>

namespace ks {

QDate maturityDateZero()
{
    return QDate(1899, 12, 30);
}

AverageMaturityResult computeAverageMaturity(const QDate &transactionDate,
                                             const QList<MaturityRow> &rows,
                                             std::optional<double> monthlyRatePercent)
{
    AverageMaturityResult result;
    result.rows.resize(rows.size());

    // First pass: day counts, the weighted sum and the total.
    double weighted = 0;
    double total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QDate vade = rows[i].vade.value_or(maturityDateZero());
        const qint64 d = transactionDate.daysTo(vade);
        const double t = rows[i].tutar.value_or(0.0);
        if (d != 0 && t != 0)
            weighted += double(d) * t;
        total += t;
        result.rows[i].gun = int(d);
    }

    result.averageDays = (weighted != 0 && total != 0) ? weighted / total : 0.0;
    // Whole days toward zero: 12.97 adds 12, -2.5 takes 2 away.
    result.averageDate = transactionDate.addDays(qint64(std::trunc(result.averageDays)));

    // Second pass: shares, then the discount on each share.
    const bool discount = monthlyRatePercent && *monthlyRatePercent > 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        MaturityRowResult &r = result.rows[i];
        const std::optional<double> &tutar = rows[i].tutar;
        // The shares add up to averageDays: 100 at 30 days and 200 at 60 give total 300, shares 10
        // and 40, average 50. At 3 % a month the daily rate is 0.001, so the amounts become 100 −
        // 100 × 0.001 × 10 = 99 and 200 − 8 = 192.
        r.valor = (!tutar || total == 0) ? 0.0 : (*tutar * double(r.gun)) / total;
        if (discount && tutar) {
            const double daily = (*monthlyRatePercent / 100.0) / 30.0;
            const double interest = (*tutar * daily) * r.valor;
            r.valorTutar = *tutar - interest;
        } else {
            r.valorTutar = 0;
        }
    }
    return result;
}

} // namespace ks
