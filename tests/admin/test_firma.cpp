// The company window on a real registry and data folder: adding copies the empty template
// under a name from the clock and the sign-in can open it, changing copies nothing, the
// empty code is refused, and deleting keeps the last company and never harms data in use.
#include "admin/Firma.h"
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/sqlscript.h"
#include "data/transaction.h"
#include "platform/services.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace ks;

// Key presses carrying text, so Turkish letters arrive as the keyboard sends them.
static void typeText(QWidget *w, const QString &text)
{
    // Key code 0 with the character as the event text makes the editor act on the text alone. Each
    // press is followed by its release, one pair per character.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Each slot runs against data that init builds fresh and cleanup releases, so rows or files
// written by one test never reach the next.
class TestFirma : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    // The registry's data module, connected in init. Windows reach it through ctx.firma, and the
    // tests read its Tbl_Firma_Tanim to see state that is not yet committed.
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    // Set only by the in-use deletion case, where it holds an open connection to the company about
    // to be deleted. Cleanup releases it before the registry module.
    std::unique_ptr<TFrm_DataModule> dm;
    Services services;
    // Built on services in init. It records every message the window shows and answers questions
    // with enqueued or default answers.
    std::unique_ptr<ScriptedMessages> msgs;
    // Handed to each window. Init replaces it whole, so data, firma and the folder never carry
    // over from an earlier test.
    Session ctx{.services = &services};
    // Every new company is named from this moment. As the expected names show, it becomes
    // 2027_10_29_22: the year followed by hour, minute and second, with month and day dropped.
    const QDateTime at{QDate(2027, 3, 4), QTime(10, 29, 22)};
    // Installed as the services clock in init, so windows read this fixed time rather than the
    // system's.
    FixedClock clock{at};

    QString folder() const { return td->dataFolder(); }
    // The empty company database that adding copies. Init creates it under Bos_Data from
    // install/sql/data.sql.
    QString templatePath() const { return folder() + "/Bos_Data/DATA.FDB"; }

    // Uses a short-lived connection of its own, opened for one statement and closed again, so
    // setup writes do not go through the window's registry connection.
    static void exec(const QString &db, const QString &sql)
    {
        fb::Connection c("setup");
        c.setDatabaseName(db);
        c.setPassword("quillbank");
        c.connect();
        c.executeImmediate(sql);
        c.disconnect();
    }
    // What another connection sees of the registry: only committed rows.
    QStringList committed(const QString &sql)
    {
        // A separate connection and transaction, so rows the window has written but not committed
        // stay invisible here; that is how the tests tell pending changes from permanent ones.
        // Column 0 of each row is read as text.
        fb::Connection c("reader");
        c.setDatabaseName(td->registryPath());
        c.setPassword("quillbank");
        c.connect();
        QStringList out;
        {
            fb::Transaction t("t", &c);
            Dataset d("d", &t);
            d.setSelectSql(sql);
            d.open();
            // Walks the result from the first row to eof, so an empty result gives an empty list.
            for (d.first(); !d.eof(); d.next())
                out << d.value(0).toString();
            d.close();
            t.commit();
        }
        c.disconnect();
        return out;
    }
    QStringList committedCodes()
    {
        // Code and database name are joined by '|'. Coalesce keeps a row with a null DATA_YOL
        // visible as 'CODE|' instead of letting the null swallow the whole text.
        return committed("select FIRMA_KODU || '|' || coalesce(DATA_YOL, '') from FIRMA_TANIM "
                         "order by ID");
    }
    QStringList databaseFiles() const
    {
        // Three spellings of the extension are matched, because DEMO's file ends in .Fdb and new
        // copies end in .FDB. FIRMA.FDB is left out and the list is sorted, so comparisons see
        // only company files in a fixed order.
        QStringList files = QDir(folder()).entryList({"*.FDB", "*.fdb", "*.Fdb"}, QDir::Files);
        files.removeAll("FIRMA.FDB");
        files.sort();
        return files;
    }

    QPushButton *button(QWidget &w, const char *name)
    {
        // qFatal ends the run at once when a button name is wrong, rather than letting a null
        // pointer fail later.
        auto *b = w.findChild<QPushButton *>(QString::fromLatin1(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }
    void type(TFrm_Firma_Tanimlari &w, const QString &field, const QString &text)
    {
        // A QVERIFY failure here returns only from this helper, but it still marks the test
        // failed. selectAll makes the typed text replace whatever the editor held.
        auto *e = qobject_cast<QLineEdit *>(w.grid()->editor(field));
        QVERIFY(e);
        e->selectAll();
        typeText(e, text);
    }
    // The window as the command opens it, on a clock that says `at`.
    std::unique_ptr<TFrm_Firma_Tanimlari> open()
    {
        // Reset before the window is built, so any name the window draws from the clock starts
        // from `at`.
        clock.set(at);
        auto w = std::make_unique<TFrm_Firma_Tanimlari>(ctx);
        w->show();
        return w;
    }
    void addCompany(const QString &code, const QString &dataYol)
    {
        // Writes the registry row straight into the table with the next generator ID before any
        // window opens, so the window lists it. No database file is created for it.
        exec(td->registryPath(),
             QString("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) VALUES "
                     "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), '%1', '%2')")
                 .arg(code, dataYol));
    }

private Q_SLOTS:
    void init()
    {
        // Fresh test data for every slot; the registry and the data folder both come from it.
        td = std::make_unique<test::TestData>();
        // The template must exist before any window opens, since adding a company copies it.
        QDir(folder()).mkpath("Bos_Data");
        fb::createDatabaseFromScript(templatePath(), test::sourceDir() + "/install/sql/data.sql",
                                     {}, "SYSDBA", "quillbank");
        firma = std::make_unique<TFrm_DataModule_Firma>();
        // This is the registry connection the window works through; its uncommitted changes are
        // what committed() cannot see.
        firma->IBDatabase->setDatabaseName(td->registryPath());
        firma->IBDatabase->setPassword("quillbank");
        firma->IBDatabase->connect();
        // ctx is rebuilt first and only then given firma and the folder, so nothing from the
        // previous slot stays in it.
        ctx = Session{.services = &services};
        ctx.firma = firma.get();
        ctx.db.dataFolder = folder();
        // Messages and the clock are registered on services before any window exists, since
        // windows reach them through ctx.services.
        msgs = std::make_unique<ScriptedMessages>(services);
        services.setClock(&clock);
    }
    void cleanup()
    {
        // Released in reverse order of use: messages, then the company and registry connections,
        // then the test data last, so no connection outlives its files.
        msgs.reset();
        dm.reset();
        firma.reset();
        td.reset();
    }

    void windowLayout()
    {
        auto w = open();
        QCOMPARE(w->windowTitle(), "Şirket Bilgisi");
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w->pages()->tabText(0), "Şirket Listesi");
        QCOMPARE(w->pages()->tabText(1), "Şirket Tanımları");
        QStringList headers;
        for (int c = 0; c < w->list()->model()->columnCount(); ++c)
            headers << w->list()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Firma Kodu", "Firma Ünvanı", "Veri Tabanı Adı"}));
        // DEMO is the single company the test data starts with.
        QCOMPARE(w->list()->model()->index(0, 0).data().toString(), "DEMO");
        QVERIFY(!w->list()->model()->headerData(0, Qt::Vertical, Qt::DecorationRole).isNull());
        QStringList texts;
        for (const char *b :
             {"cxButton1", "cxButton2", "cxButton3", "cxButton4", "cxButton5", "cxButton6"})
            texts << button(*w, b)->text();
        QCOMPARE(texts, (QStringList{"Firma Ekle", "Firma Değiştir", "Firma Sil", "Kapat", "Kaydet",
                                     "Vazgeç"}));
        // While browsing, Kaydet and Vazgeç are off and the editor grid is disabled; adding or
        // changing turns them on.
        QVERIFY(!button(*w, "cxButton5")->isEnabled());
        QVERIFY(!button(*w, "cxButton6")->isEnabled());
        QVERIFY(!w->grid()->isEnabled());

        QStringList shown, hidden;
        // Each field's caption lands in shown or hidden in grid order, so the comparison also
        // checks the order of the rows.
        for (const QString &f : w->grid()->fields())
            (w->grid()->isShown(f) ? shown : hidden) << w->grid()->captionLabel(f)->text();
        QCOMPARE(shown, (QStringList{"Firma Kodu", "Firma Ünvanı", "Adresi", "Adres Devamı",
                                     "Telefon No", "Faks No", "Gsm No", "Vergi Dairesi", "Vergi No",
                                     "Web Adresi", "E-Mail Adresi", "Banka Adı", "Banka Şube",
                                     "Şube Kodu", "Hesap No", "Notlar", "Veri Tabanı Adı"}));
        QCOMPARE(hidden, (QStringList{"İlçe", "İl", "Posta Kodu", "Telefon No 2"}));
        auto *dataYol = qobject_cast<QLineEdit *>(w->grid()->editor("DATA_YOL"));
        // The database name can be neither typed nor focused; only the save fills it in.
        QVERIFY(dataYol->isReadOnly());
        QCOMPARE(dataYol->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dataYol->text(), QString::fromLatin1(test::TestData::kDataYol));
        // The code's caption is drawn in red, the one field the warning label names as required.
        QCOMPARE(w->grid()->captionLabel("FIRMA_KODU")->palette().color(QPalette::WindowText),
                 QColor(200, 0, 0));
        QVERIFY(w->findChild<QLabel *>("Label1")->text() ==
                "Uyarı : Firma Kodunu boş bırakmayınız.");
    }

    // Enter and Tab go down the shown rows, past the read-only database name; Delete empties
    // the mobile number.
    void keyboard()
    {
        auto w = open();
        // Change mode is entered first, since the grid is disabled while browsing.
        w->changeCompany();
        RecordGrid *g = w->grid();
        QTest::keyClick(g->editor("FIRMA_KODU"), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), g->editor("UNVANI"));
        QTest::keyClick(g->editor("TELEFON_1"), Qt::Key_Tab);
        QCOMPARE(w->focusWidget(), g->editor("FAKS")); // "Telefon No 2" is hidden
        type(*w, "GSM", "2125550000");
        QCOMPARE(g->text("GSM"), "(212)555-0000");
        // Delete clears the whole masked field, and the table stores null rather than the text of
        // the empty mask.
        QTest::keyClick(g->editor("GSM"), Qt::Key_Delete);
        QVERIFY(firma->Tbl_Firma_Tanim->value("GSM").isNull());
        // Cancelled so that change mode leaves nothing in the registry.
        w->cancelCompany();
    }

    // A new company: the template copied under the clock's name, the name stored, committed,
    // and the sign-in's path for that name opens the copy.
    void addCopiesTheTemplateAndSignInOpensIt()
    {
        auto w = open();
        w->addCompany();
        // Mode 1 is adding; changing gives 2, as changeCopiesNothing shows.
        QCOMPARE(w->editMode(), 1);
        QCOMPARE(w->pages()->currentIndex(), 1);
        QVERIFY(w->grid()->isEnabled());
        // Kapat is off while a record is open, but Firma Ekle stays enabled on the list page.
        QVERIFY(!button(*w, "cxButton4")->isEnabled());
        QVERIFY(button(*w, "cxButton1")->isEnabled()); // the list's buttons stay
        type(*w, "FIRMA_KODU", "İKİNCİ");
        type(*w, "UNVANI", "Işık Ticaret");
        type(*w, "GSM", "5321234567");
        w->saveCompany();
        // No message at all: the save passed its checks and copied the file without asking
        // anything.
        QCOMPARE(msgs->texts(), QStringList());

        // DEMO keeps its name, and the new row is named from the clock: 2027 and 10:29:22 give
        // 2027_10_29_22.
        QCOMPARE(committedCodes(), (QStringList{"DEMO|2026_10_30_00", "İKİNCİ|2027_10_29_22"}));
        QCOMPARE(committed("select UNVANI || GSM from FIRMA_TANIM where FIRMA_KODU = 'İKİNCİ'"),
                 QStringList{"Işık Ticaret(532)123-4567"});
        // DEMO's file keeps its .Fdb spelling, while the copy is written as .FDB.
        QCOMPARE(databaseFiles(), (QStringList{"2026_10_30_00.Fdb", "2027_10_29_22.FDB"}));
        // Equal size with the template shows the new file is a copy of it.
        QCOMPARE(QFileInfo(folder() + "/2027_10_29_22.FDB").size(),
                 QFileInfo(templatePath()).size());

        // Back to browsing, the list from its first row.
        QCOMPARE(w->pages()->currentIndex(), 0);
        QVERIFY(!w->grid()->isEnabled() && !button(*w, "cxButton5")->isEnabled());
        QVERIFY(button(*w, "cxButton4")->isEnabled());
        // The table is back on record 0, its first row.
        QCOMPARE(firma->Tbl_Firma_Tanim->recNo(), 0);

        // The sign-in spells the extension ".Fdb"; the path it builds opens the copy.
        const QString path = ctx.db.companyPath("2027_10_29_22");
        fb::Connection company("Database");
        // apply sets up the connection for that path the way the session does for the sign-in.
        ctx.db.apply(company, path);
        company.connect();
        fb::Transaction t("t", &company);
        Dataset ayar("ayar", &t);
        ayar.setSelectSql("SELECT * FROM SENET_AYAR");
        ayar.open();
        // The template's single SENET_AYAR row arrives in the copy, so the sign-in opens the
        // copied data.
        QCOMPARE(ayar.recordCount(), 1);
        ayar.close();
        t.commit();
        company.disconnect();
    }

    // An empty code is refused before anything is copied; saving again copies once under the
    // clock's name; cancelling instead removes the row and leaves no file behind.
    void emptyCodeIsRefused_data()
    {
        // thenSave chooses what follows the refusal: a valid code and a second save, or a cancel.
        QTest::addColumn<bool>("thenSave");
        QTest::newRow("fill in and save") << true;
        QTest::newRow("cancel") << false;
    }
    void emptyCodeIsRefused()
    {
        QFETCH(bool, thenSave);
        auto w = open();
        w->addCompany();
        // Three spaces count as empty, so the code is checked after trimming.
        type(*w, "FIRMA_KODU", "   ");
        w->saveCompany();
        QCOMPARE(msgs->shown().size(), 1);
        QCOMPARE(msgs->shown()[0].text, "Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz.");
        QCOMPARE(msgs->shown()[0].caption, "Bilgi");
        QCOMPARE(msgs->shown()[0].icon, Messages::Information);
        // The refusal leaves the window as it was: on the editing page with the grid and Kaydet
        // on, Kapat off, and still adding.
        QCOMPARE(w->pages()->currentIndex(), 1);
        QVERIFY(w->grid()->isEnabled() && button(*w, "cxButton5")->isEnabled());
        QVERIFY(!button(*w, "cxButton4")->isEnabled());
        QCOMPARE(w->editMode(), 1);
        // No database name has been drawn yet, so a refused save takes nothing from the clock.
        QCOMPARE(w->grid()->text("DATA_YOL"), QString());
        // Focus goes back to the code so it can be filled in.
        QCOMPARE(w->grid()->editor("FIRMA_KODU"), w->focusWidget());
        QCOMPARE(committedCodes(), QStringList{"DEMO|2026_10_30_00"});
        QCOMPARE(databaseFiles(), QStringList{"2026_10_30_00.Fdb"});

        if (thenSave) {
            // The retried save copies exactly once, under the name the clock gives at `at`.
            type(*w, "FIRMA_KODU", "YENİ");
            w->saveCompany();
            QCOMPARE(committedCodes(), (QStringList{"DEMO|2026_10_30_00", "YENİ|2027_10_29_22"}));
            QCOMPARE(databaseFiles(), (QStringList{"2026_10_30_00.Fdb", "2027_10_29_22.FDB"}));
        } else {
            w->cancelCompany();
            // Cancel drops the appended row, leaving DEMO alone in the table.
            QCOMPARE(firma->Tbl_Firma_Tanim->recordCount(), 1);
            QCOMPARE(w->pages()->currentIndex(), 0);
            QVERIFY(button(*w, "cxButton4")->isEnabled());
            // The checks run after closing too, so closing after a cancel commits nothing.
            w->closeWindow();
            QCOMPARE(committedCodes(), QStringList{"DEMO|2026_10_30_00"});
            QCOMPARE(databaseFiles(), QStringList{"2026_10_30_00.Fdb"});
        }
    }

    // The telephone masks: the area code in brackets may be left out, the seven digits after
    // it may not.
    void phoneMask_data()
    {
        // cursor is where typing starts in the mask (___)___-____. Position 0 is the opening
        // bracket and 5 is the first digit after the closing one, so 5550000 typed from 5 fills
        // only the seven-digit part.
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all ten digits") << 0 << "2125550000"
                                        << "(212)555-0000" << true;
        QTest::newRow("no area code") << 5 << "5550000"
                                      << "(___)555-0000" << true;
        QTest::newRow("number cut short") << 0 << "212555"
                                          << "(212)555-____" << false;
    }
    void phoneMask()
    {
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, complete);
        auto w = open();
        w->changeCompany();
        auto *e = qobject_cast<QLineEdit *>(w->grid()->editor("GSM"));
        QVERIFY(e);
        e->setFocus();
        // Delete empties the field first, so whatever it held doesn't mix with the typed digits.
        QTest::keyClick(e, Qt::Key_Delete);
        e->setCursorPosition(cursor);
        typeText(e, typed);
        QCOMPARE(e->displayText(), shown);
        // Acceptable input needs all seven digits after the brackets; with four of them missing it
        // is false.
        QCOMPARE(e->hasAcceptableInput(), complete);
        w->cancelCompany();
    }

    // An existing file (any letter case) or a name another company row holds is never
    // reused: the copy goes to the next free second and the old file is untouched.
    void nameClashNeverOverwrites()
    {
        // A lowercase .fdb file already holds the clock's name, 2027_10_29_22.
        QFile other(folder() + "/2027_10_29_22.fdb");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("another company's data");
        other.close();
        addCompany("YOK", "2027_10_29_23"); // its file is missing, its name still taken
        auto w = open();
        w->addCompany();
        type(*w, "FIRMA_KODU", "YENİ");
        // The clock gives 22, whose file exists, and 23 is held by the YOK row, so 24 is the first
        // second free of both.
        w->saveCompany();
        QCOMPARE(committed("select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'YENİ'"),
                 QStringList{"2027_10_29_24"});
        QFile check(folder() + "/2027_10_29_22.fdb");
        QVERIFY(check.open(QIODevice::ReadOnly));
        // The clashing file still holds exactly what was written to it.
        QCOMPARE(check.readAll(), QByteArray("another company's data"));
        QVERIFY(QFileInfo::exists(folder() + "/2027_10_29_24.FDB"));

        // Month and day are left out of the name, so 1 May 2008 at 00:00:05 gives 2008_00_00_05.
        QCOMPARE(companyDatabaseName(QDateTime(QDate(2008, 5, 1), QTime(0, 0, 5))),
                 "2008_00_00_05");
        QCOMPARE(companyDatabaseName(QDateTime(QDate(2008, 12, 31), QTime(23, 59, 59))),
                 "2008_23_59_59");
    }

    // A change is saved and committed without a copy and without touching DATA_YOL.
    void changeCopiesNothing()
    {
        auto w = open();
        w->changeCompany();
        // Mode 2 is changing; Kapat stays off until the change is saved or cancelled.
        QCOMPARE(w->editMode(), 2);
        QVERIFY(!button(*w, "cxButton4")->isEnabled());
        type(*w, "UNVANI", "Yeni Ünvan");
        w->saveCompany();
        QCOMPARE(committed("select UNVANI || '|' || DATA_YOL from FIRMA_TANIM"),
                 QStringList{"Yeni Ünvan|2026_10_30_00"});
        // DATA_YOL still names DEMO's file, and no new file appears.
        QCOMPARE(databaseFiles(), QStringList{"2026_10_30_00.Fdb"});
        QVERIFY(button(*w, "cxButton4")->isEnabled());
    }

    void changeOnEmptyList()
    {
        // The registry has no company at all before the window opens.
        exec(td->registryPath(), "DELETE FROM FIRMA_TANIM");
        auto w = open();
        w->changeCompany();
        QCOMPARE(msgs->texts(), QStringList{"Değiştirilecek firma kaydı bulunamadı !"});
        QCOMPARE(w->pages()->currentIndex(), 0);
        // The refusal leaves the window on the list page and out of editing.
        QVERIFY(!w->isEditing());
    }

    void lastCompanyIsKept()
    {
        auto w = open();
        // Yes is ready for any question, yet the refusal is the only message shown, so no
        // confirmation is asked when one company is left.
        msgs->setDefaultAnswer(Messages::Yes);
        w->deleteCompany();
        QCOMPARE(msgs->shown().size(), 1);
        QCOMPARE(msgs->shown()[0].text, "Tek Firma Silme İşlemi Yapılamaz !");
        QCOMPARE(msgs->shown()[0].caption, "Bilgi");
        QCOMPARE(committedCodes(), QStringList{"DEMO|2026_10_30_00"});
        // DEMO's database file stays as well.
        QVERIFY(QFileInfo::exists(td->companyPath()));
    }

    // The deletion is committed at once; the file goes only when no other data depends on it.
    void deleteCompany_data()
    {
        // situation chooses the case: nothing uses the file, the session has it open, a second row
        // names it, or the answer is No.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("fileGoes");
        QTest::newRow("unused") << "unused" << true;
        QTest::newRow("the company in use") << "in use" << false;
        QTest::newRow("another row names the file") << "shared" << false;
        QTest::newRow("No") << "no" << false;
    }
    void deleteCompany()
    {
        QFETCH(QString, situation);
        QFETCH(bool, fileGoes);
        // A real database file for the company to be deleted, registered by the next line.
        const QString file = td->addCompanyDatabase("2027_01_02_03");
        addCompany("SİLİNECEK", "2027_01_02_03");
        if (situation == "shared")
            addCompany("ORTAK", "2027_01_02_03");
        if (situation == "in use") {
            // An open data module on that file, placed in ctx.data, is the company the session is
            // working on.
            dm = std::make_unique<TFrm_DataModule>();
            ctx.db.apply(*dm->Database, ctx.db.companyPath("2027_01_02_03"));
            dm->Database->connect();
            ctx.data = dm.get();
        }
        auto w = open();
        // locate moves the table to the row the delete acts on.
        QVERIFY(firma->Tbl_Firma_Tanim->locate("FIRMA_KODU", "SİLİNECEK"));
        // The single answer to the confirmation question.
        msgs->enqueue(situation == "no" ? Messages::No : Messages::Yes);
        w->deleteCompany();
        QCOMPARE(msgs->shown().size(), 1);
        QCOMPARE(msgs->shown()[0].text, "Firma kaydını silmek istiyor musunuz ?");
        QCOMPARE(msgs->shown()[0].caption, "Bilgi");
        QCOMPARE(msgs->shown()[0].icon, Messages::Warning);
        // Read through another connection, so what it shows is already committed.
        const QStringList codes = committed("select FIRMA_KODU from FIRMA_TANIM order by ID");
        if (situation == "no") {
            QVERIFY(codes.contains("SİLİNECEK"));
            QVERIFY(QFileInfo::exists(file));
            return;
        }
        QVERIFY(!codes.contains("SİLİNECEK"));
        QVERIFY(codes.contains("DEMO"));
        // The file goes only in the unused case; files that are shared or in use stay.
        QCOMPARE(QFileInfo::exists(file), !fileGoes);
        QVERIFY(QFileInfo::exists(td->companyPath()));
        // A later cancel cannot bring the row back without its file.
        w->changeCompany();
        w->cancelCompany();
        // The row is still absent after the cancel, so the deletion was committed before the
        // change started.
        QVERIFY(!committed("select FIRMA_KODU from FIRMA_TANIM").contains("SİLİNECEK"));
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot, with init
// and cleanup around each one.
QTEST_MAIN(TestFirma)
#include "test_firma.moc"
