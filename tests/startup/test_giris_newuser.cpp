// The sign-in window as a new user meets it: "Anımsa" on a desktop without a credential
// store, and a company code typed in another letter case.
#include "girisfixture.h"

#include <QCompleter>

using namespace ks;
using namespace Qt::StringLiterals;

class TestGirisNewUser : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::GirisFixture> fx;
    QString password() const { return QString::fromUtf8(test::GirisFixture::kPassword); }

    QList<ScriptedMessages::Shown> notKeptMessages() const
    {
        QList<ScriptedMessages::Shown> out;
        for (const auto &s : fx->messages.shown())
            if (s.text == TFrm_Giris::passwordNotKeptText())
                out << s;
        return out;
    }

    // Types into the widget with the keyboard, as a person does.
    static void type(QWidget *target, const QString &text)
    {
        target->setFocus();
        QTest::keyClicks(target, text);
    }

private Q_SLOTS:
    void init() { fx = std::make_unique<test::GirisFixture>(); }
    void cleanup() { fx.reset(); }

    void rememberWithoutAStoreSaysSoOnceAndAsksForThePassword()
    {
        fx->store.setAvailable(false);

        // The sign-in that asks to remember is told at once that the password is not kept.
        TFrm_Giris &first = fx->open();
        fx->fill(u"DEMO"_s, u"ahmet"_s, password(), true);
        fx->okButton()->click();
        QVERIFY(first.signedIn());
        QCOMPARE(notKeptMessages().size(), 1);
        QCOMPARE(notKeptMessages().first().kind, Messages::Kind::Inform);
        QCOMPARE(notKeptMessages().first().caption, u"Bilgi"_s);
        QCOMPARE(fx->messages.shown().size(), 1);
        fx->company->Database->disconnect();

        // Next start: company and user back, the box ticked, the password empty. The window
        // says once why, and the focus waits in the password, not on "&Tamam".
        fx->messages.clear();
        TFrm_Giris &w = fx->open();
        QApplication::setActiveWindow(&w);
        QVERIFY(fx->rememberBox()->isChecked());
        QCOMPARE(fx->companyBox()->currentText(), u"DEMO"_s);
        QCOMPARE(fx->userEdit()->text(), u"ahmet"_s);
        QCOMPARE(fx->passwordEdit()->text(), QString());
        QCOMPARE(w.focusWidget(), fx->passwordEdit());
        QCOMPARE(notKeptMessages().size(), 1);
        QCOMPARE(fx->messages.shown().size(), 1);

        // Typing the password and Enter signs in; nothing is said a second time.
        fx->passwordEdit()->setText(password()); // keyClicks knows no "ğ"
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QVERIFY(w.signedIn());
        QCOMPARE(fx->mainWindowsOpened, 2);
        QCOMPARE(fx->messages.shown().size(), 1);
        QCOMPARE(fx->acilis("ANIMSA"), u"True"_s);
        QCOMPARE(fx->acilis("SIFRE"), QString());
    }

    void rememberWithAStoreSaysNothing()
    {
        TFrm_Giris &first = fx->open();
        fx->fill(u"DEMO"_s, u"ahmet"_s, password(), true);
        fx->okButton()->click();
        QVERIFY(first.signedIn());
        fx->company->Database->disconnect();
        TFrm_Giris &w = fx->open();
        QCOMPARE(fx->passwordEdit()->text(), password());
        QCOMPARE(w.focusWidget(), fx->okButton());
        QVERIFY(fx->messages.shown().isEmpty());
    }

    // A store that answers but has lost the entry: the password is asked for, and no
    // message claims that nothing can be kept.
    void rememberedEntryMissingAsksForThePassword()
    {
        fx->acilis().write(u"ACILIS"_s, u"ANIMSA"_s, u"True"_s);
        fx->acilis().write(u"ACILIS"_s, u"FIRMA"_s, u"DEMO"_s);
        fx->acilis().write(u"ACILIS"_s, u"KULLANICI"_s, u"ahmet"_s);
        TFrm_Giris &w = fx->open();
        QCOMPARE(w.focusWidget(), fx->passwordEdit());
        QVERIFY(fx->messages.shown().isEmpty());
        fx->passwordEdit()->setText(password());
        fx->okButton()->click();
        QVERIFY(w.signedIn());
        QVERIFY(fx->messages.shown().isEmpty());
        QCOMPARE(fx->store.entries().value(rememberedPasswordKey()), password());
    }

    void companyCodeTypedInOtherCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("lower case") << "demo" << false;
        QTest::newRow("mixed case") << "Demo" << false;
        QTest::newRow("start of the code") << "DEM" << false;
        QTest::newRow("exact") << "DEMO" << true;
    }

    // Typed with the keyboard, the code is taken as typed: exact and case-sensitive.
    void companyCodeTypedInOtherCase()
    {
        QFETCH(QString, typed);
        QFETCH(bool, signsIn);
        TFrm_Giris &w = fx->open();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit *companyEdit = fx->companyBox()->lineEdit();
        type(companyEdit, typed);
        // A completion offered while typing may be there; a person deletes it.
        if (companyEdit->hasSelectedText())
            QTest::keyClick(companyEdit, Qt::Key_Delete);
        QTest::keyClick(companyEdit, Qt::Key_Return); // on to the user name
        QCOMPARE(w.focusWidget(), fx->userEdit());
        QCOMPARE(fx->companyBox()->currentText(), typed);
        type(fx->userEdit(), u"ahmet"_s);
        QTest::keyClick(fx->userEdit(), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), fx->passwordEdit());
        fx->passwordEdit()->setText(password()); // keyClicks knows no "ğ"
        QTest::keyClick(fx->passwordEdit(), Qt::Key_Return);

        QCOMPARE(w.signedIn(), signsIn);
        QCOMPARE(fx->mainWindowsOpened, signsIn ? 1 : 0);
        QVERIFY(fx->messages.shown().isEmpty());
        if (!signsIn) {
            QCOMPARE(fx->companyBox()->currentText(), typed);
            QVERIFY(!fx->company->Database->isConnected());
        }
    }

    void completerMatchesLetterCase()
    {
        fx->open();
        QCompleter *completer = fx->companyBox()->completer();
        QVERIFY(completer);
        QCOMPARE(completer->caseSensitivity(), Qt::CaseSensitive);
    }
};

QTEST_MAIN(TestGirisNewUser)
#include "test_giris_newuser.moc"
