/*
 * Turns a double into upper-case Turkish words. split prints the magnitude with 15 significant
 * digits and cuts the text into integer digits and two truncated fraction digits. integerWords
 * then reads the integer digits as six groups of three, from KATRİLYON down to the units. The two
 * public functions add the national TL/Kr fraction or the foreign "VE %" fraction. The word tables
 * are function statics, built on first use, and non-finite or out-of-range input throws Error
 * before any words are built.
 */
#include "reports/amountwords.h"

#include "platform/errors.h"
#include "reports/reportformat.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

const std::array<QString, 10> &unitWords()
{
    // The index is the digit; entry 0 is empty, so a zero digit adds nothing.
    static const std::array<QString, 10> words = {QString(),  u"BİR"_s,  u"İKİ"_s,  u"ÜÇ"_s,
                                                  u"DÖRT"_s,  u"BEŞ"_s,  u"ALTI"_s, u"YEDİ"_s,
                                                  u"SEKİZ"_s, u"DOKUZ"_s};
    return words;
}

const std::array<QString, 10> &tensWords()
{
    static const std::array<QString, 10> words = {QString(),   u"ON"_s,    u"YİRMİ"_s,  u"OTUZ"_s,
                                                  u"KIRK"_s,   u"ELLİ"_s,  u"ALTMIŞ"_s, u"YETMİŞ"_s,
                                                  u"SEKSEN"_s, u"DOKSAN"_s};
    return words;
}

const std::array<QString, 6> &groupNames()
{
    // Group names follow the order of the groups from the left of the 18-digit text; the units
    // group has no name.
    static const std::array<QString, 6> names = {u"KATRİLYON"_s, u"TRİLYON"_s, u"MİLYAR"_s,
                                                 u"MİLYON"_s,    u"BİN"_s,     QString()};
    return names;
}

struct SplitAmount
{
    QString integerDigits;
    int fraction1 = 0;
    int fraction2 = 0;
    bool negative = false;
};

// The amount as the 15-digit general text cut into integer digits and the
// first two fraction digits (further decimals dropped, not rounded).
SplitAmount split(double amount)
{
    if (!std::isfinite(amount))
        throw Error(u"Tutar yazıya çevrilemedi: geçerli bir sayı değil."_s);
    const double magnitude = std::fabs(amount);
    const QString text = fmt::generalText(magnitude, 15, fmt::kDecimalSeparator);
    // An exponent in the 15-digit text means the integer part cannot be read digit by digit, so
    // such amounts are rejected, as are tiny non-zero ones.
    if (text.contains(u'E') || (magnitude != 0 && magnitude < 0.00001)) {
        throw Error(
            u"Tutar yazıya çevrilemedi: %1 yazıyla yazılabilecek aralığın dışında "
            "(0,00001 ile 999.999.999.999.999 arası olmalı)."_s.arg(fmt::generalText(amount)));
    }
    SplitAmount s;
    s.negative = amount < 0;
    const qsizetype sep = text.indexOf(fmt::kDecimalSeparator);
    s.integerDigits = sep < 0 ? text : text.left(sep);
    // With no separator the fraction is "00"; a single fraction digit is padded, so "12,5" gives 5
    // and 0, and "12,345" keeps only 3 and 4.
    const QString fraction = sep < 0 ? u"00"_s : text.mid(sep + 1).leftJustified(2, u'0');
    s.fraction1 = fraction.at(0).digitValue();
    s.fraction2 = fraction.at(1).digitValue();
    return s;
}

QString integerWords(const SplitAmount &s)
{
    // Padding to 18 digits gives six groups of three, matching groupNames. For example 1250
    // becomes "000000000000001250": the thousands group "001" becomes BİN, and "250" becomes
    // İKİYÜZ plus ELLİ.
    const QString digits = s.integerDigits.rightJustified(18, u'0');
    QString words;
    for (int group = 0; group < 6; ++group) {
        const int h = digits.at(group * 3).digitValue();
        const int t = digits.at(group * 3 + 1).digitValue();
        const int u = digits.at(group * 3 + 2).digitValue();
        QString g;
        // A hundreds digit of 1 gives "YÜZ" on its own, without BİR.
        if (h == 1)
            g += u"YÜZ"_s;
        else if (h > 1)
            g += unitWords()[h] + u"YÜZ"_s;
        g += tensWords()[t];
        g += unitWords()[u];
        // Empty groups get no name, so 1000000 reads "BİRMİLYON" with no BİN after it.
        if (!g.isEmpty())
            g += groupNames()[group];
        // One thousand is said without "one"; only this group drops it.
        if (group == 4 && g == u"BİRBİN"_s)
            g = u"BİN"_s;
        words += g;
    }
    if (s.negative)
        words.prepend(u"EKSİ "_s);
    return words;
}

} // namespace

QString amountInWordsNational(double amount)
{
    const SplitAmount s = split(amount);
    // 0.75 gives "YETMİŞ" plus "BEŞ"; 0.05 gives only "BEŞ"; a zero fraction gives an empty text
    // before ".Kr".
    const QString fraction = tensWords()[s.fraction1] + unitWords()[s.fraction2];
    return integerWords(s) + u".TL / "_s + fraction + u".Kr "_s;
}

QString amountInWordsForeign(double amount)
{
    const SplitAmount s = split(amount);
    QString fraction;
    // Both digits are printed as numbers, so 0.05 gives "VE %05"; with no fraction, 1250 gives
    // "BİNİKİYÜZELLİ" followed by two blanks.
    if (s.fraction1 != 0 || s.fraction2 != 0)
        fraction = u"VE %"_s + QString::number(s.fraction1) + QString::number(s.fraction2);
    return integerWords(s) + u" "_s + fraction + u" "_s;
}

} // namespace ks
