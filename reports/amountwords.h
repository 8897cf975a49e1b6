#pragma once

#include <QString>

namespace ks {

// Amounts written out in upper-case Turkish words for notes and receipts.
// National form: "BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr "; foreign form:
// "BİNİKİYÜZELLİ VE %75 ". Both end with a blank. Amounts the words cannot
// express (|x| >= 10^15 once written with 15 digits, non-zero |x| < 0.00001,
// NaN, infinity) throw ks::Error.
QString amountInWordsNational(double amount);
QString amountInWordsForeign(double amount);

} // namespace ks
