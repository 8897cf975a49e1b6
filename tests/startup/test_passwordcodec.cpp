/*
 * Checks the older password encoding, a hand-edited encoded value, and the salted password hash.
 * Each plain character is one byte, and the bytes are packed six bits per output character with no
 * padding. Decoding reverses this, stops at the first character outside the alphabet, and drops
 * leftover bits that do not make a whole byte.
 */
#include "platform/passwordhash.h"
#include "startup/passwordcodec.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPasswordCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one letter") << u"a"_s << u"OG"_s;
        QTest::newRow("three letters") << u"abc"_s << u"OM9Z"_s;
        QTest::newRow("two letters") << u"ab"_s << u"OM8"_s;
        QTest::newRow("top of the alphabet") << u"\u00FF\u00FF\u00FF"_s << u"////"_s;
        QTest::newRow("plus") << u"\u00FB\u00EF\u00BE"_s << u"++++"_s;
        // Turkish letters as their single code page 1254 bytes: ş = 0xFE, ı = 0xFD.
        QTest::newRow("Turkish") << u"şı"_s << u"/lq"_s;
        // Four bytes are 32 bits, so the output needs (32 + 5) / 6 = 6 characters.
        QTest::newRow("digits") << u"1234"_s << u"CJ8pD0"_s;
    }

    void encode()
    {
        QFETCH(QString, plain);
        QFETCH(QString, encoded);
        QCOMPARE(ks::encodePassword(plain), encoded);
        // Every encoded row must also decode back to its plain text.
        QCOMPARE(ks::decodePassword(encoded), plain);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("Turkish letters") << u"ĞÜŞİÖÇğüşıöç"_s;
        QTest::newRow("mixed") << u"Şifre 2024 !+/=?"_s;
        QTest::newRow("four bytes") << u"abcd"_s;
        QTest::newRow("five bytes") << u"abcde"_s;
        QTest::newRow("long") << QString(u"x"_s).repeated(100);
    }

    void roundTrip()
    {
        QFETCH(QString, plain);
        const QString encoded = ks::encodePassword(plain);
        // Length worked through: "abcde" gives (40 + 5) / 6 = 7, and 100 letters give 805 / 6 =
        // 134.
        QCOMPARE(encoded.size(), (plain.size() * 8 + 5) / 6);
        QCOMPARE(ks::decodePassword(encoded), plain);
    }

    void decodeStopsOutsideTheAlphabet_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QString>("plain");
        // "OM9" is 18 bits, which make two whole bytes; '=' stops decoding, so the final 'Z' is
        // never read.
        QTest::newRow("stop after two bytes") << u"OM9Z"_s.left(3) + u"=Z"_s << u"ab"_s;
        QTest::newRow("stop at once") << u"-OM9Z"_s << QString();
        // "OG" gives 12 bits, one byte; the blank stops decoding and the 4 leftover bits are
        // dropped.
        QTest::newRow("blank") << u"OG OM9Z"_s << u"a"_s;
        QTest::newRow("Turkish letter") << u"OM9ZşOG"_s << u"abc"_s;
        // One character is only 6 bits, fewer than a byte, so the result is empty.
        QTest::newRow("leftover bits dropped") << u"O"_s << QString();
    }

    void decodeStopsOutsideTheAlphabet()
    {
        QFETCH(QString, encoded);
        QFETCH(QString, plain);
        QCOMPARE(ks::decodePassword(encoded), plain);
    }

    void hash()
    {
        // The hash must carry the argon2id prefix and verify only the exact text, which is
        // case-sensitive as well.
        const QString stored = ks::hashPassword(u"Gizli Şifre"_s);
        QVERIFY(ks::isPasswordHash(stored));
        QVERIFY(stored.startsWith(u"$argon2id$"_s));
        QVERIFY(ks::verifyPassword(stored, u"Gizli Şifre"_s));
        QVERIFY(!ks::verifyPassword(stored, u"Gizli şifre"_s));
        QVERIFY(!ks::verifyPassword(stored, QString()));
        // Salted: the same password never gives the same text twice.
        QVERIFY(ks::hashPassword(u"Gizli Şifre"_s) != stored);
        // A plain stored text is not a hash and never verifies.
        QVERIFY(!ks::isPasswordHash(u"Gizli Şifre"_s));
        // A stored value without the hash form is refused even when it equals the password, and so
        // is a malformed argon2id string.
        QVERIFY(!ks::verifyPassword(u"Gizli Şifre"_s, u"Gizli Şifre"_s));
        QVERIFY(!ks::verifyPassword(u"$argon2id$bozuk"_s, u"x"_s));
    }
};

QTEST_GUILESS_MAIN(TestPasswordCodec)
#include "test_passwordcodec.moc"
