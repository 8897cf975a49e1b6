// Remembering the last sign-in: Acilis.ini holds the company and the user name, the
// credential store the password; an older file's encoded password moves into the store.
#include "girisfixture.h"

#include "startup/passwordcodec.h"

using namespace ks;
using namespace Qt::StringLiterals;

// Tests how the sign-in window remembers the last sign-in across starts. A GirisFixture is made
// fresh for each test and reset after it. Its Acilis.ini section holds the ANIMSA, FIRMA and
// KULLANICI values, and its credential store keeps the password under rememberedPasswordKey().
// Each test writes these two places directly or signs in through signIn(). It then opens a new
// window to see what comes back: the remember box, the fields, and where the focus lands. init()
// seeds two unrelated sections of the file, and cleanup() checks them before it drops the fixture.
class TestGirisRemember : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::GirisFixture> fx;
    // Built from the fixture's UTF-8 bytes because the password holds non-ASCII letters.
    QString password() const { return QString::fromUtf8(test::GirisFixture::kPassword); }

    // One whole sign-in: open, fill with the remember box set as asked, press OK, and require
    // success. Disconnecting afterwards leaves the company database closed, so the next open
    // starts the way a new program start would.
    void signIn(bool remember)
    {
        fx->open();
        fx->fill(u"DEMO"_s, u"ahmet"_s, password(), remember);
        fx->okButton()->click();
        QVERIFY(fx->window->signedIn());
        fx->company->Database->disconnect();
    }

private Q_SLOTS:
    // A new fixture for every test, so no file or store contents carry over from another test.
    void init()
    {
        fx = std::make_unique<test::GirisFixture>();
        // Other sections of the file are never touched by the sign-in.
        fx->acilis().write(u"VADE_LISTE"_s, u"DURUM"_s, u"True"_s);
        fx->acilis().write(u"KULLANIM"_s, u"DURUM"_s, u"False"_s);
    }
    // These checks run before reset() because they read the file through the fixture.
    void cleanup()
    {
        QCOMPARE(fx->acilis().read(u"VADE_LISTE"_s, u"DURUM"_s), u"True"_s);
        QCOMPARE(fx->acilis().read(u"KULLANIM"_s, u"DURUM"_s), u"False"_s);
        fx.reset();
    }

    // The credential store must end up with exactly one entry, and SIFRE in the file stays empty.
    void rememberOnThenEnterSignsInAgain()
    {
        signIn(true);
        QCOMPARE(fx->acilis("ANIMSA"), u"True"_s);
        QCOMPARE(fx->acilis("FIRMA"), u"DEMO"_s);
        QCOMPARE(fx->acilis("KULLANICI"), u"ahmet"_s);
        QCOMPARE(fx->acilis("SIFRE"), QString());
        // The password is in the store only, under this installation's key.
        QCOMPARE(fx->store.entries().size(), 1);
        QCOMPARE(fx->store.entries().value(rememberedPasswordKey()), password());
        // Reads the raw file value so that the older encoded form cannot hide behind the empty
        // result of fx->acilis("SIFRE").
        QVERIFY(!fx->acilis().read(u"ACILIS"_s, u"SIFRE"_s).contains(encodePassword(password())));

        // Next start: everything back, the focus on "&Tamam", Enter alone signs in.
        TFrm_Giris &w = fx->open();
        QVERIFY(fx->rememberBox()->isChecked());
        QCOMPARE(fx->companyBox()->currentText(), u"DEMO"_s);
        QCOMPARE(fx->userEdit()->text(), u"ahmet"_s);
        QCOMPARE(fx->passwordEdit()->text(), password());
        QCOMPARE(w.focusWidget(), fx->okButton());
        // The OK button has the focus, so a bare Enter is enough to sign in.
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QVERIFY(w.signedIn());
        // One main window from signIn() and one from this Enter make two.
        QCOMPARE(fx->mainWindowsOpened, 2);
    }

    // With the store switched off, remembering still writes the file values, but no password is
    // kept anywhere.
    void rememberWithoutAStore()
    {
        fx->store.setAvailable(false);
        signIn(true);
        QCOMPARE(fx->acilis("ANIMSA"), u"True"_s);
        QCOMPARE(fx->acilis("FIRMA"), u"DEMO"_s);
        QCOMPARE(fx->acilis("KULLANICI"), u"ahmet"_s);
        QCOMPARE(fx->acilis("SIFRE"), QString());
        // Only the company and the user name come back; the focus waits in the password.
        TFrm_Giris &w = fx->open();
        QVERIFY(fx->rememberBox()->isChecked());
        QCOMPARE(fx->companyBox()->currentText(), u"DEMO"_s);
        QCOMPARE(fx->userEdit()->text(), u"ahmet"_s);
        QCOMPARE(fx->passwordEdit()->text(), QString());
        QCOMPARE(w.focusWidget(), fx->passwordEdit());
        // The count is taken after the window opens, so any message shown on opening is left out;
        // Enter with the empty password must add none.
        const qsizetype told = fx->messages.shown().size();
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QVERIFY(!w.signedIn()); // an empty password stops without a message
        QCOMPARE(fx->messages.shown().size(), told);
    }

    // A second sign-in with the box cleared undoes the first one: the file values are emptied and
    // the store entry is removed.
    void rememberOffForgetsEverything()
    {
        signIn(true);
        signIn(false);
        QCOMPARE(fx->acilis("ANIMSA"), u"False"_s);
        QCOMPARE(fx->acilis("FIRMA"), QString());
        QCOMPARE(fx->acilis("KULLANICI"), QString());
        QCOMPARE(fx->acilis("SIFRE"), QString());
        QVERIFY(fx->store.entries().isEmpty());
        TFrm_Giris &w = fx->open();
        QVERIFY(!fx->rememberBox()->isChecked());
        QCOMPARE(fx->companyBox()->currentText(), QString());
        QCOMPARE(fx->userEdit()->text(), QString());
        QCOMPARE(fx->passwordEdit()->text(), QString());
        // With nothing to restore, the focus starts in the first field, the company box.
        QCOMPARE(w.focusWidget(), fx->companyBox());
    }

    // Only the exact text "True" ticks the box; "true" in lower case and the empty value count as
    // not remembered.
    void rememberSwitchValues_data()
    {
        QTest::addColumn<QString>("animsa");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("empty") << "" << false;
    }

    void rememberSwitchValues()
    {
        QFETCH(QString, animsa);
        QFETCH(bool, ticked);
        fx->acilis().write(u"ACILIS"_s, u"ANIMSA"_s, animsa);
        fx->acilis().write(u"ACILIS"_s, u"FIRMA"_s, u"DEMO"_s);
        // The store already holds the password, so the ANIMSA value alone decides whether the
        // password is filled in.
        fx->store.write(rememberedPasswordKey(), password());
        TFrm_Giris &w = fx->open();
        QCOMPARE(fx->rememberBox()->isChecked(), ticked);
        QCOMPARE(fx->companyBox()->currentText(), u"DEMO"_s);
        // The store is asked only for a remembered sign-in.
        QCOMPARE(fx->passwordEdit()->text(), ticked ? password() : QString());
        // Focus rule as checked: a restored password puts the focus on OK, otherwise it goes to
        // the company box.
        QCOMPARE(w.focusWidget(), ticked ? static_cast<QWidget *>(fx->okButton())
                                         : static_cast<QWidget *>(fx->companyBox()));
    }

    // Three cases for a file that still holds the older encoded SIFRE: a store that answers, no
    // store, and a sign-in not marked to remember.
    void olderEncodedPasswordMovesToTheStore_data()
    {
        QTest::addColumn<bool>("storeAvailable");
        QTest::addColumn<QString>("animsa");
        QTest::newRow("store answers") << true << "True";
        QTest::newRow("no store") << false << "True";
        QTest::newRow("not remembered") << true << "False";
    }

    void olderEncodedPasswordMovesToTheStore()
    {
        QFETCH(bool, storeAvailable);
        QFETCH(QString, animsa);
        fx->store.setAvailable(storeAvailable);
        fx->acilis().write(u"ACILIS"_s, u"ANIMSA"_s, animsa);
        fx->acilis().write(u"ACILIS"_s, u"FIRMA"_s, u"DEMO"_s);
        fx->acilis().write(u"ACILIS"_s, u"KULLANICI"_s, u"ahmet"_s);
        // The encoded password is written into SIFRE, which is how an older file held it.
        fx->acilis().write(u"ACILIS"_s, u"SIFRE"_s, encodePassword(password()));

        TFrm_Giris &w = fx->open();
        // This start still has it; the file never again.
        QCOMPARE(fx->passwordEdit()->text(), password());
        QCOMPARE(fx->acilis("SIFRE"), QString());
        QCOMPARE(fx->acilis("ANIMSA"), animsa);
        // The password is kept only when both conditions hold. For the "no store" row, false &&
        // true gives false, so the store stays empty and the next open shows an empty password.
        const bool kept = storeAvailable && animsa == "True"_L1;
        QCOMPARE(fx->store.entries().value(rememberedPasswordKey()), kept ? password() : QString());
        QVERIFY(fx->messages.shown().isEmpty());

        // Reopening shows that the file no longer feeds the password; any value now comes from the
        // store alone.
        w.close();
        fx->open();
        QCOMPARE(fx->passwordEdit()->text(), kept ? password() : QString());
    }

    // Decoding stops at the first character it does not accept, so "*xyz" is dropped and "abc" is
    // both shown and moved into the store.
    void handEditedEncodingKeepsTheDecodedPart()
    {
        fx->acilis().write(u"ACILIS"_s, u"ANIMSA"_s, u"True"_s);
        fx->acilis().write(u"ACILIS"_s, u"SIFRE"_s, encodePassword(u"abc"_s) + u"*xyz"_s);
        fx->open();
        QCOMPARE(fx->passwordEdit()->text(), u"abc"_s);
        QCOMPARE(fx->store.entries().value(rememberedPasswordKey()), u"abc"_s);
    }
};

QTEST_MAIN(TestGirisRemember)
#include "test_giris_remember.moc"
