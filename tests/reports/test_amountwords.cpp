/*
 * Checks the conversion of amounts to the upper-case Turkish words printed on notes, in two forms.
 * The national form is the lira words, '.TL / ', the kuruş words and '.Kr '. The foreign form is
 * the lira words followed by ' VE %' and a two-digit fraction, or by two blanks when the fraction
 * is zero. One table pins worked results and edge cases, and a second requires every out-of-range
 * amount to raise an Error in both forms. A third test compares the integer words with ICU's
 * Turkish spell-out for every number up to 200000 and for 4000 seeded random ones.
 */
#include "platform/errors.h"
#include "reports/amountwords.h"

#include <QTest>

#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;

class TestAmountWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void words_data();
    void words();
    void outOfRange_data();
    void outOfRange();
    void integerWordsMatchIcu();
};

void TestAmountWords::words_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("national");
    QTest::addColumn<QString>("foreign");

    // The worked results.
    QTest::newRow("1250.75") << 1250.75 << u"BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr "_s
                             << u"BİNİKİYÜZELLİ VE %75 "_s;
    // A zero fraction leaves the kuruş words empty but keeps the '.Kr ' marker. The foreign form
    // then ends in two blanks, not ' VE %00 '.
    QTest::newRow("100") << 100.0 << u"YÜZ.TL / .Kr "_s << u"YÜZ  "_s;
    // A zero integer part leaves nothing before '.TL', and the foreign fraction is padded to two
    // digits.
    QTest::newRow("0.05") << 0.05 << u".TL / BEŞ.Kr "_s << u" VE %05 "_s;
    QTest::newRow("1001") << 1001.0 << u"BİNBİR.TL / .Kr "_s << u"BİNBİR  "_s;
    QTest::newRow("1,001,000") << 1001000.0 << u"BİRMİLYONBİN.TL / .Kr "_s << u"BİRMİLYONBİN  "_s;
    // The fraction is cut, not rounded, to two digits: 12.345 gives 34 kuruş, and so does 12.349.
    QTest::newRow("12.345") << 12.345 << u"ONİKİ.TL / OTUZDÖRT.Kr "_s << u"ONİKİ VE %34 "_s;
    // A negative amount gets EKSİ and a blank in front of the words for its absolute value.
    QTest::newRow("-5") << -5.0 << u"EKSİ BEŞ.TL / .Kr "_s << u"EKSİ BEŞ  "_s;

    // Edge cases.
    QTest::newRow("zero") << 0.0 << u".TL / .Kr "_s << u"  "_s;
    // A leading one thousand is BİN, never BİRBİN, while BİR stays before MİLYON, MİLYAR and
    // TRİLYON.
    QTest::newRow("1000 drops one") << 1000.0 << u"BİN.TL / .Kr "_s << u"BİN  "_s;
    QTest::newRow("million keeps one") << 1000000.0 << u"BİRMİLYON.TL / .Kr "_s << u"BİRMİLYON  "_s;
    QTest::newRow("billion keeps one") << 1e9 << u"BİRMİLYAR.TL / .Kr "_s << u"BİRMİLYAR  "_s;
    QTest::newRow("trillion keeps one") << 1e12 << u"BİRTRİLYON.TL / .Kr "_s << u"BİRTRİLYON  "_s;
    // Inside a larger thousands group the one stays: 101000 is YÜZBİR followed by BİN.
    QTest::newRow("101000 keeps one inside the group")
        << 101000.0 << u"YÜZBİRBİN.TL / .Kr "_s << u"YÜZBİRBİN  "_s;
    QTest::newRow("2000") << 2000.0 << u"İKİBİN.TL / .Kr "_s << u"İKİBİN  "_s;
    QTest::newRow("12.349 truncated")
        << 12.349 << u"ONİKİ.TL / OTUZDÖRT.Kr "_s << u"ONİKİ VE %34 "_s;
    // 0.1 + 0.2 is slightly above 0.3 in binary yet gives 30 kuruş, and 33.339999999999996 gives
    // 34. The fraction is read after rounding to 15 significant digits, so 33.339999999999996
    // becomes 33.34.
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << u".TL / OTUZ.Kr "_s << u" VE %30 "_s;
    QTest::newRow("33.339999999999996")
        << 33.339999999999996 << u"OTUZÜÇ.TL / OTUZDÖRT.Kr "_s << u"OTUZÜÇ VE %34 "_s;
    QTest::newRow("0.5 pads the fraction") << 0.5 << u".TL / ELLİ.Kr "_s << u" VE %50 "_s;
    // -0.5 has no integer words, so EKSİ and its blank are followed directly by the empty integer
    // part.
    QTest::newRow("negative fraction") << -0.5 << u"EKSİ .TL / ELLİ.Kr "_s << u"EKSİ  VE %50 "_s;
    QTest::newRow("largest") << 999999999999999.0
                             << u"DOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYAR"
                                "DOKUZYÜZDOKSANDOKUZMİLYONDOKUZYÜZDOKSANDOKUZBİN"
                                "DOKUZYÜZDOKSANDOKUZ.TL / .Kr "_s
                             << u"DOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYAR"
                                "DOKUZYÜZDOKSANDOKUZMİLYONDOKUZYÜZDOKSANDOKUZBİN"
                                "DOKUZYÜZDOKSANDOKUZ  "_s;
    // 15 significant digits round the fraction into the integer part.
    QTest::newRow("15 digits round")
        << 100000000000000.75 << u"YÜZTRİLYONBİR.TL / .Kr "_s << u"YÜZTRİLYONBİR  "_s;
    // 0.00001 is the smallest magnitude accepted, and it truncates to zero kuruş, so neither form
    // has any words.
    QTest::newRow("smallest accepted") << 0.00001 << u".TL / .Kr "_s << u"  "_s;
    QTest::newRow("every word") << 234567891.68
                                << u"İKİYÜZOTUZDÖRTMİLYONBEŞYÜZALTMIŞYEDİBİNSEKİZYÜZDOKSANBİR"
                                   ".TL / ALTMIŞSEKİZ.Kr "_s
                                << u"İKİYÜZOTUZDÖRTMİLYONBEŞYÜZALTMIŞYEDİBİNSEKİZYÜZDOKSANBİR"
                                   " VE %68 "_s;
    QTest::newRow("teens and tens") << 70.19 << u"YETMİŞ.TL / ONDOKUZ.Kr "_s << u"YETMİŞ VE %19 "_s;
    QTest::newRow("kuruş 40") << 1.4 << u"BİR.TL / KIRK.Kr "_s << u"BİR VE %40 "_s;
}

void TestAmountWords::words()
{
    QFETCH(double, amount);
    QFETCH(QString, national);
    QFETCH(QString, foreign);
    QCOMPARE(ks::amountInWordsNational(amount), national);
    QCOMPARE(ks::amountInWordsForeign(amount), foreign);
}

// Each row must be rejected: 1e15 and up, values that round up to it, nonzero magnitudes below
// 0.00001, NaN, and infinity of either sign.
void TestAmountWords::outOfRange_data()
{
    QTest::addColumn<double>("amount");
    QTest::newRow("1e15") << 1e15;
    QTest::newRow("-1e15") << -1e15;
    // At 15 significant digits this rounds to 1e15, so it falls outside the range although it is
    // below the limit.
    QTest::newRow("rounds up to 1e15") << 999999999999999.9;
    QTest::newRow("huge") << 1e300;
    QTest::newRow("below 0.00001") << 0.000009;
    QTest::newRow("tiny negative") << -1e-9;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
}

void TestAmountWords::outOfRange()
{
    QFETCH(double, amount);
    // Both conversions must throw ks::Error with the shared message prefix; returning normally
    // fails the row.
    for (auto convert : {&ks::amountInWordsNational, &ks::amountInWordsForeign}) {
        try {
            convert(amount);
            QFAIL("no error for an amount out of range");
        } catch (const ks::Error &e) {
            QVERIFY2(e.message().startsWith(u"Tutar yazıya çevrilemedi"_s),
                     qPrintable(e.message()));
        }
    }
}

// ICU's Turkish spell-out, made comparable: blanks removed, upper-cased the
// Turkish way (i -> İ, ı -> I). ICU writes "bin" for 1000 and "yüz" for 100
// exactly as the note wording does, so no further normalisation is needed.
static QString icuWords(icu::RuleBasedNumberFormat &rbnf, qint64 n)
{
    // ICU writes the spelled-out integer into a UTF-16 buffer, which is copied into a QString.
    icu::UnicodeString out;
    rbnf.format(static_cast<int64_t>(n), out);
    QString s =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(out.getBuffer()), out.length());
    // ICU separates words with blanks, but the note wording runs them together.
    s.remove(u' ');
    QString upper;
    upper.reserve(s.size());
    for (const QChar c : s) {
        // QChar::toUpper is not Turkish-aware and would turn i into a dotless I, so both i and ı
        // are mapped by hand.
        if (c == u'i')
            upper.append(u'İ');
        else if (c == u'ı')
            upper.append(u'I');
        else
            upper.append(c.toUpper());
    }
    return upper;
}

void TestAmountWords::integerWordsMatchIcu()
{
    UErrorCode status = U_ZERO_ERROR;
    // If ICU cannot load its Turkish spell-out rules, the test stops and reports ICU's error name.
    icu::RuleBasedNumberFormat rbnf(icu::URBNF_SPELLOUT, icu::Locale("tr"), status);
    QVERIFY2(U_SUCCESS(status), u_errorName(status));
    const QString suffix = u".TL / .Kr "_s;

    // Returns an empty string when two things hold: the national words minus the fixed suffix
    // equal ICU's words, and the foreign form is those same words plus two blanks. Otherwise it
    // returns a message naming the number and the results that differ.
    auto check = [&](qint64 n) {
        const QString national = ks::amountInWordsNational(double(n));
        if (!national.endsWith(suffix))
            return QString(u"%1: %2"_s.arg(n).arg(national));
        const QString ours = national.chopped(suffix.size());
        const QString icu = icuWords(rbnf, n);
        if (ours != icu)
            return QString(u"%1: ours %2, ICU %3"_s.arg(n).arg(ours, icu));
        const QString foreign = ks::amountInWordsForeign(double(n));
        if (foreign != ours + u"  "_s)
            return QString(u"%1: foreign %2"_s.arg(n).arg(foreign));
        return QString();
    };

    // Zero is "sıfır" for ICU but has no words on a note.
    QCOMPARE(ks::amountInWordsNational(0), suffix);
    // Counting every integer to 200000 covers every value of the lowest two groups, including the
    // BİN-without-BİR cases.
    for (qint64 n = 1; n <= 200000; ++n) {
        const QString failure = check(n);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    // A fixed seed makes the random part draw the same numbers on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<qint64> anywhere(1, 999999999999999LL);
    std::uniform_int_distribution<int> digits(1, 15);
    for (int i = 0; i < 4000; ++i) {
        // Half spread evenly, half spread over the number of digits, so every
        // group size is exercised.
        qint64 n = anywhere(random);
        // Odd rounds keep only the last d digits, with d from 1 to 15, so short numbers are drawn
        // as often as long ones. A result of 0 becomes 1, because zero has no words on a note
        // while ICU writes sıfır.
        if (i % 2) {
            const qint64 limit = qint64(std::pow(10.0, digits(random)));
            n = n % limit;
            if (n == 0)
                n = 1;
        }
        const QString failure = check(n);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

QTEST_GUILESS_MAIN(TestAmountWords)
#include "test_amountwords.moc"
