// The sign-in window on a real registry and company database.
#include "girisfixture.h"

#include "data/transaction.h"

#include <QGroupBox>
#include <QLabel>

using namespace ks;
using namespace Qt::StringLiterals;

class TestGiris : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::GirisFixture> fx;

    // Keeps only the Error-kind messages, so informational boxes never change the counts the tests
    // compare.
    QStringList errorTexts() const
    {
        QStringList out;
        for (const auto &s : fx->messages.shown())
            if (s.kind == Messages::Kind::Error)
                out << s.text;
        return out;
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around each test function and each data row, so each run
    // starts from a new registry and program folder.
    void init() { fx = std::make_unique<test::GirisFixture>(); }
    void cleanup() { fx.reset(); }

    void controlsAndShowSteps()
    {
        // A second company is added so the list order can be checked. DEMO comes from the test
        // data.
        fx->registry(u"INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) VALUES "
                     "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'İKİNCİ', '2026_10_30_01')"_s);
        TFrm_Giris &w = fx->open();
        QCOMPARE(w.windowTitle(), u"Kavrin Senet 1.0.5"_s);
        // The window offers no close, minimise or maximise buttons; leaving goes through the
        // buttons.
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(w.findChild<QGroupBox *>()->title(), u" Kullanıcı Girişi "_s);
        QCOMPARE(fx->okButton()->text(), u"&Tamam"_s);
        QCOMPARE(fx->cancelButton()->text(), u"İ&ptal"_s);
        QCOMPARE(fx->child<QPushButton>("cxButton4")->text(),
                 u"Eğitim Filmini İzlemek İçin Tıklayınız"_s);
        QCOMPARE(fx->rememberBox()->text(), u"Kullanıcı Bilgilerini Anımsa "_s);
        QVERIFY(!fx->rememberBox()->isChecked());
        QCOMPARE(fx->passwordEdit()->echoMode(), QLineEdit::Password);
        QStringList labels;
        for (const QLabel *l : w.findChildren<QLabel *>())
            labels << l->text();
        for (const QString &caption : {u"Firma Kodu :"_s, u"Kullanıcı Adı:"_s,
                                       u"Şifre           :"_s, u"Web Sitemiz :"_s, u"E-Mail  :"_s})
            QVERIFY2(labels.contains(caption), qPrintable(caption));
        // Only the ending of this label is fixed, so any text before " YAZILIM" passes.
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](const QString &t) { return t.endsWith(u" YAZILIM"_s); }));

        // Show: the data folder from Db_Ayar.ini, the registry connected, every company listed
        // in the database's order, nothing typed, the focus on the company box.
        QCOMPARE(fx->ctx.db.dataFolder, fx->data.dataFolder());
        // Showing connects the registry only. The company database stays closed until a sign-in
        // succeeds.
        QVERIFY(fx->firma->IBDatabase->isConnected());
        QVERIFY(!fx->company->Database->isConnected());
        QCOMPARE(fx->companyBox()->count(), 2);
        QCOMPARE(fx->companyBox()->itemText(0), u"DEMO"_s);
        QCOMPARE(fx->companyBox()->itemText(1), u"İKİNCİ"_s);
        // The list is filled, but no company is preselected.
        QCOMPARE(fx->companyBox()->currentText(), QString());
        QCOMPARE(w.focusWidget(), fx->companyBox());
        QVERIFY(fx->messages.shown().isEmpty());
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("companyCode");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");   // empty: none
        QTest::addColumn<QString>("focusName"); // where the focus goes after a refusal
        const QString pw = QString::fromUtf8(test::GirisFixture::kPassword);
        // The first six rows are refused without any message box, so their focus column stays
        // empty and is never checked. Company codes must match exactly: other case, a trailing
        // blank and empty are all unknown.
        QTest::newRow("unknown company") << "YOK"
                                         << "ahmet" << pw << ""
                                         << "";
        QTest::newRow("company in other case") << "demo"
                                               << "ahmet" << pw << ""
                                               << "";
        QTest::newRow("company with a blank") << "DEMO "
                                              << "ahmet" << pw << ""
                                              << "";
        QTest::newRow("empty company") << ""
                                       << "ahmet" << pw << ""
                                       << "";
        QTest::newRow("empty user name") << "DEMO"
                                         << "" << pw << ""
                                         << "";
        QTest::newRow("empty password") << "DEMO"
                                        << "ahmet"
                                        << ""
                                        << ""
                                        << "";
        // A wrong or miscased user name names the user field and moves the focus there. Password
        // faults name the password field instead.
        QTest::newRow("unknown user") << "DEMO"
                                      << "mehmet" << pw << "Yanlış Kullanıcı Adı"
                                      << "cxTextEdit1";
        QTest::newRow("user in other case") << "DEMO"
                                            << "Ahmet" << pw << "Yanlış Kullanıcı Adı"
                                            << "cxTextEdit1";
        // Differs only in ğ against g, so the comparison must not fold non-ASCII letters.
        QTest::newRow("wrong password") << "DEMO"
                                        << "ahmet"
                                        << "Gizli1g"
                                        << "Yanlış Şifre"
                                        << "cxTextEdit2";
        QTest::newRow("password in other case") << "DEMO"
                                                << "ahmet"
                                                << "GİZLİ1Ğ"
                                                << "Yanlış Şifre"
                                                << "cxTextEdit2";
        // The stored hash itself is not a password.
        QTest::newRow("the stored hash typed") << "DEMO"
                                               << "ahmet"
                                               << "<hash>"
                                               << "Yanlış Şifre"
                                               << "cxTextEdit2";
    }

    void signIn()
    {
        QFETCH(QString, companyCode);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focusName);
        // The marker is swapped for the hash now in the registry, proving the stored value is not
        // accepted as a typed password.
        if (password == "<hash>"_L1)
            password = fx->storedPassword(u"ahmet"_s);
        TFrm_Giris &w = fx->open();
        fx->fill(companyCode, user, password);
        // Focus is put on the button first, so the check further down shows that the refusal
        // itself moved the focus to the named field.
        fx->okButton()->setFocus();
        QTest::mouseClick(fx->okButton(), Qt::LeftButton);

        if (message.isEmpty()) {
            QVERIFY(fx->messages.shown().isEmpty());
        } else {
            QCOMPARE(fx->messages.shown().size(), 1);
            const auto &shown = fx->messages.shown().first();
            QCOMPARE(shown.kind, Messages::Kind::Error);
            QCOMPARE(shown.icon, Messages::Error);
            QCOMPARE(shown.text, message);
            QCOMPARE(shown.caption, u"Uyarı"_s);
            QCOMPARE(w.focusWidget()->objectName(), focusName);
        }
        // Refused: the window stays with what was typed; nothing else opened.
        QVERIFY(w.isVisible());
        // Still Rejected because the dialog never finished; a refusal leaves the fields, the
        // connections and Acilis.ini untouched.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(fx->mainWindowsOpened, 0);
        QVERIFY(!fx->company->Database->isConnected());
        QCOMPARE(fx->companyBox()->currentText(), companyCode);
        QCOMPARE(fx->userEdit()->text(), user);
        QCOMPARE(fx->passwordEdit()->text(), password);
        QVERIFY(!QFileInfo::exists(settingsFile(u"Acilis.ini"_s)));
    }

    void successLeavesEverythingInPlace()
    {
        // A second user with their own password, signing in to DEMO like the fixture's user.
        fx->addUser(u"zeynep"_s, hashPassword(u"başka"_s));
        TFrm_Giris &w = fx->open();
        // Any user may sign in to any company; try a refusal first, then the right entry.
        fx->fill(u"DEMO"_s, u"zeynep"_s, u"yanlış"_s);
        fx->okButton()->click();
        // The refusal is the only message, and the same window takes a second attempt.
        QCOMPARE(fx->messages.texts(), QStringList{u"Yanlış Şifre"_s});
        fx->passwordEdit()->setText(u"başka"_s);
        fx->okButton()->click();

        QCOMPARE(fx->mainWindowsOpened, 1);
        // The factory receives the fixture's own session, not a copy.
        QCOMPARE(fx->openedWith, &fx->ctx);
        QCOMPARE(w.mainWindow(), fx->mainWindow.get());
        QVERIFY(w.signedIn());
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Both connections stay open; the company's database is the one of its DATA_YOL.
        QVERIFY(fx->firma->IBDatabase->isConnected());
        QVERIFY(fx->company->Database->isConnected());
        // Canonical paths are compared, so relative parts or links in either path cannot make
        // equal files differ.
        QCOMPARE(QFileInfo(fx->company->Database->databaseName()).canonicalFilePath(),
                 QFileInfo(fx->data.companyPath()).canonicalFilePath());
        // The active company and the signed-in user are the current rows.
        QCOMPARE(fx->firma->Tbl_Firmalar->value(u"FIRMA_KODU"_s).toString(), u"DEMO"_s);
        QCOMPARE(fx->firma->Tbl_Kullanicilar->value(u"KULLANICI_ADI"_s).toString(), u"zeynep"_s);
        // The success adds no message: the earlier refusal is still the only one. With the
        // remember box clear, ANIMSA is still written, as "False".
        QCOMPARE(fx->messages.shown().size(), 1);
        // Remember box clear: everything of ACILIS empty, ANIMSA "False".
        QCOMPARE(fx->acilis("ANIMSA"), u"False"_s);
    }

    void oldPlainPasswordBecomesAHash()
    {
        // A plain-text password already in the registry, as older data may hold.
        fx->addUser(u"eski"_s, u"düz şifre"_s);
        fx->open();
        fx->fill(u"DEMO"_s, u"eski"_s, u"düz şifre"_s);
        fx->okButton()->click();
        QVERIFY(fx->window->signedIn());
        QVERIFY(fx->messages.shown().isEmpty());

        // Committed: another connection sees the hash, and it is the hash of that password.
        const QString stored = fx->storedPassword(u"eski"_s);
        QVERIFY(isPasswordHash(stored));
        QVERIFY(verifyPassword(stored, u"düz şifre"_s));
        // The in-memory user row shows the same new hash, and the single-user table is closed
        // again after the upgrade.
        QCOMPARE(fx->firma->Tbl_Kullanicilar->value(u"SIFRE"_s).toString(), stored);
        QCOMPARE(fx->firma->Tbl_Kullanicilar->value(u"KULLANICI_ADI"_s).toString(), u"eski"_s);
        QVERIFY(!fx->firma->Tbl_Kullanici->isActive());

        // Next time the hash decides: the same password passes, the old text no longer
        // compares as plain text against anything else.
        fx->company->Database->disconnect();
        // A new window; the company connection was closed first so this sign-in opens it again.
        fx->open();
        fx->fill(u"DEMO"_s, u"eski"_s, u"DÜZ ŞİFRE"_s);
        fx->okButton()->click();
        QCOMPARE(fx->messages.texts(), QStringList{u"Yanlış Şifre"_s});
        fx->passwordEdit()->setText(u"düz şifre"_s);
        fx->okButton()->click();
        QVERIFY(fx->window->signedIn());
        // A hash that already matches is left as it is; a second sign-in does not rewrite it.
        QCOMPARE(fx->storedPassword(u"eski"_s), stored);
    }

    void registryUnreachable()
    {
        // A data folder without FIRMA.FDB: the server's text, the window still opens, empty.
        QTemporaryDir empty;
        // Db_Ayar.ini now points at an empty folder, while Acilis.ini asks to remember DEMO and
        // ahmet.
        IniFile(settingsFile(u"Db_Ayar.ini"_s))
            .write(u"DB_YOL"_s, u"Veri Tabanı Yol"_s, empty.path());
        fx->acilis().write(u"ACILIS"_s, u"ANIMSA"_s, u"True"_s);
        fx->acilis().write(u"ACILIS"_s, u"FIRMA"_s, u"DEMO"_s);
        fx->acilis().write(u"ACILIS"_s, u"KULLANICI"_s, u"ahmet"_s);
        TFrm_Giris &w = fx->open();
        QCOMPARE(errorTexts().size(), 1);
        QVERIFY2(errorTexts().first().contains(u"FIRMA.FDB"_s, Qt::CaseInsensitive),
                 qPrintable(errorTexts().first()));
        // This failure uses the program title as caption, unlike the "Uyarı" of a refused entry.
        QCOMPARE(fx->messages.shown().first().caption, u"Kavrin Senet 1.0.5"_s);
        QVERIFY(w.isVisible());
        QCOMPARE(fx->companyBox()->count(), 0);
        QCOMPARE(fx->companyBox()->currentText(), QString());
        // The remembered company, user and remember flag are not applied when the registry cannot
        // be reached.
        QCOMPARE(fx->userEdit()->text(), QString());
        QVERIFY(!fx->rememberBox()->isChecked());

        // Every attempt fails with an error again; cancelling closes without a company.
        fx->fill(u"DEMO"_s, u"ahmet"_s, QString::fromUtf8(test::GirisFixture::kPassword));
        fx->okButton()->click();
        // Each further click shows its own error again, and nothing opens.
        QCOMPARE(errorTexts().size(), 2);
        QVERIFY(w.isVisible());
        fx->cancelButton()->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(fx->mainWindowsOpened, 0);
        QVERIFY(!fx->company->Database->isConnected());
    }

    void companyWithoutDataFile()
    {
        // EKSIK names a DATA_YOL with no database file behind it; KOTU names one that climbs out
        // of the data folder.
        fx->registry(u"INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) VALUES "
                     "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'EKSIK', '2020_01_01_00')"_s);
        fx->registry(u"INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) VALUES "
                     "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'KOTU', '../FIRMA')"_s);
        TFrm_Giris &w = fx->open();
        const QString pw = QString::fromUtf8(test::GirisFixture::kPassword);
        fx->fill(u"EKSIK"_s, u"ahmet"_s, pw);
        fx->okButton()->click();
        QCOMPARE(errorTexts().size(), 1);
        // The error names the missing folder, so the user can tell which company is broken.
        QVERIFY2(errorTexts().first().contains(u"2020_01_01_00"_s),
                 qPrintable(errorTexts().first()));
        QVERIFY(w.isVisible());
        QCOMPARE(fx->mainWindowsOpened, 0);
        QVERIFY(!fx->company->Database->isConnected());

        // A DATA_YOL that leaves the data folder is refused before anything is opened.
        fx->companyBox()->setEditText(u"KOTU"_s);
        fx->okButton()->click();
        QCOMPARE(errorTexts().size(), 2);
        // The path is judged invalid before any connection attempt, so the company database stays
        // closed.
        QVERIFY(errorTexts().last().contains(u"geçersiz"_s));
        QVERIFY(!fx->company->Database->isConnected());

        // Another company works at once.
        fx->companyBox()->setEditText(u"DEMO"_s);
        fx->okButton()->click();
        QVERIFY(w.signedIn());
        QVERIFY(fx->company->Database->isConnected());
    }

    void failedSettingsWriteKeepsTheOneMainWindow()
    {
        // Acilis.ini is a folder: the write fails after the main window has opened.
        QDir(settingsDir()).mkdir(u"Acilis.ini"_s);
        // Remember is checked, so the settings write is attempted after the main window has opened
        // and then fails.
        TFrm_Giris &w = fx->open();
        fx->fill(u"DEMO"_s, u"ahmet"_s, QString::fromUtf8(test::GirisFixture::kPassword), true);
        fx->okButton()->click();
        QCOMPARE(fx->mainWindowsOpened, 1);
        QCOMPARE(errorTexts().size(), 1);
        QVERIFY(!w.isVisible());
        // Accepted despite the error: the sign-in itself succeeded.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Pressing "&Tamam" again never opens a second main window, and the company stays.
        w.show();
        // A second OK on the re-shown window reuses the existing sign-in: no new main window, and
        // the company, user and connection stay as they were.
        fx->okButton()->click();
        QCOMPARE(fx->mainWindowsOpened, 1);
        QVERIFY(!w.isVisible());
        QVERIFY(fx->company->Database->isConnected());
        QCOMPARE(fx->firma->Tbl_Firmalar->value(u"FIRMA_KODU"_s).toString(), u"DEMO"_s);
        QCOMPARE(fx->firma->Tbl_Kullanicilar->value(u"KULLANICI_ADI"_s).toString(), u"ahmet"_s);
    }

    void keyboard()
    {
        TFrm_Giris &w = fx->open();
        // The window is made active so key presses and focus moves act as for a user at the
        // keyboard.
        QApplication::setActiveWindow(&w);
        // QTest::keyClick sends the key to the given widget, not to whichever widget has the
        // focus.
        auto press = [](QWidget *target, Qt::Key key) { QTest::keyClick(target, key); };

        fx->companyBox()->setEditText(u"DEMO"_s);
        // Return in the company box moves on to the user name; it neither signs in nor adds the
        // typed text as a list item.
        press(fx->companyBox(), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), fx->userEdit());
        QCOMPARE(fx->mainWindowsOpened, 0);
        QCOMPARE(fx->companyBox()->count(), 1); // Enter adds nothing to the list

        fx->userEdit()->setText(u"ahmet"_s);
        // Up and Down step between the three fields in order: company, user, password.
        press(fx->userEdit(), Qt::Key_Up);
        QCOMPARE(w.focusWidget(), fx->companyBox());
        press(fx->userEdit(), Qt::Key_Down);
        QCOMPARE(w.focusWidget(), fx->passwordEdit());
        press(fx->passwordEdit(), Qt::Key_Up);
        QCOMPARE(w.focusWidget(), fx->userEdit());
        // The keypad Enter key moves on like Return.
        press(fx->userEdit(), Qt::Key_Enter);
        QCOMPARE(w.focusWidget(), fx->passwordEdit());
        QCOMPARE(fx->mainWindowsOpened, 0);

        // Enter on "&Tamam" signs in too; with a wrong password it refuses as the button does.
        fx->passwordEdit()->setText(u"yanlış"_s);
        fx->okButton()->setFocus();
        // Return on the focused OK button runs the same check as a click, with the same refusal
        // message.
        press(fx->okButton(), Qt::Key_Return);
        QCOMPARE(fx->messages.texts(), QStringList{u"Yanlış Şifre"_s});

        fx->passwordEdit()->setText(QString::fromUtf8(test::GirisFixture::kPassword));
        // Return in the password field signs in at once.
        press(fx->passwordEdit(), Qt::Key_Return);
        QCOMPARE(fx->mainWindowsOpened, 1);
        QVERIFY(w.signedIn());
    }

    void links()
    {
        fx->open();
        // The two labels act as links: the site label opens a URL, the mail label starts a mail.
        QTest::mouseClick(fx->child<QLabel>("Label23"), Qt::LeftButton);
        QTest::mouseClick(fx->child<QLabel>("Label25"), Qt::LeftButton);
        fx->child<QPushButton>("cxButton4")->click();
        const auto &calls = fx->shell.calls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].kind, RecordingShell::Kind::Url);
        QCOMPARE(calls[0].target, u"http://www.kavrinyazilim.com.tr"_s);
        QCOMPARE(calls[1].kind, RecordingShell::Kind::Mail);
        // The mail goes to whatever address the label shows.
        QCOMPARE(calls[1].target, fx->child<QLabel>("Label25")->text());
        QCOMPARE(calls[1].subject, u"Kavrin Razev Erevovev Irerazoz 1.0.5"_s);
        QCOMPARE(calls[2].kind, RecordingShell::Kind::File);
        QCOMPARE(calls[2].target, joinPath(programDir(), u"Tanitim.EXE"_s));
        // The training file is missing from the program folder; the shell reports it as not
        // opened, and the window shows nothing about it.
        QVERIFY(!calls[2].opened); // missing, and not reported
        QVERIFY(fx->messages.shown().isEmpty());
        QCOMPARE(fx->child<QLabel>("Label23")->text(), u"www.kavrinyazilim.com.tr"_s);
    }
};

QTEST_MAIN(TestGiris)
#include "test_giris.moc"
