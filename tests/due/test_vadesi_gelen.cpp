// The due-notes window and its remarks editor on a real company database: which notes are
// due, the start-up switch in acilis.ini, remarks saved on their own transaction and
// cancelled without touching other unsaved work, and what the print binds.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "due/Notlar.h"
#include "due/Vadesi_Gelen.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "reports/DtModulRapor.h"
#include "tests/support/testdb.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ks;

// Fixed "today" passed to each window so the due list never depends on the real clock; the notes
// inserted in init are placed around this day (on it, one day after, one day before, and earlier).
static const QDate kToday(2026, 12, 12);

// Each test gets a fresh company database, program folder and data modules from init, which
// cleanup tears down in reverse order.
class TestVadesiGelen : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    // Temporary program folder. setProgramDirForTests points the code at it, so acilis.ini and the
    // report template are read and written here.
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    std::unique_ptr<TFrm_DataModule> dm;
    std::unique_ptr<TFrm_DataModule_Rapor> rapor;
    Services services;
    // Collects the messages shown through services, so tests can count them and read back their
    // kind, caption and text.
    std::unique_ptr<ScriptedMessages> msgs;
    // Handed to the report module; init fills its firma and data pointers before rapor is built
    // from it.
    Session ctx{.services = &services};

    QString acilisPath() const { return program->path() + "/Ayarlar/acilis.ini"; }

    // Runs one statement on its own connection and commits it at once. init uses it to seed rows
    // before the modules connect.
    void exec(const QString &sql) const
    {
        fb::Connection c("fill");
        c.setDatabaseName(td->companyPath());
        c.setPassword("quillbank");
        c.connect();
        fb::Transaction t("t", &c);
        fb::Statement s(&t, sql);
        s.execute();
        t.commit();
    }

    // What another connection sees: only committed work.
    QVariant committed(const QString &sql) const
    {
        // A separate connection and transaction see only committed work, unlike shared(), which
        // reads through dm->Transaction.
        fb::Connection other("other");
        other.setDatabaseName(td->companyPath());
        other.setPassword("quillbank");
        other.connect();
        fb::Transaction t("t", &other);
        Dataset d("d", &t);
        d.setSelectSql(sql);
        d.open();
        return d.isEmpty() ? QVariant() : d.value(0);
    }

    // Inserts one SENET_TUTAR row with tracking number T-<id>, currency TL and YAZDIR False. paid
    // goes into ODENDI as 0 or 1, and remark is written as a quoted literal or as NULL.
    void note(int id, int file, const char *due, int paid, double amount = 100,
              const char *remark = nullptr)
    {
        exec(QString("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, TAKIP_NO, VADE_TARIHI, "
                     "TUTAR, PARA_BIRIMI, ODENDI, YAZDIR, NOTLAR) VALUES "
                     "(%1, %2, 'T-%1', '%3', %4, 'TL', %5, 'False', %6)")
                 .arg(id)
                 .arg(file)
                 .arg(QLatin1String(due))
                 .arg(amount)
                 .arg(paid)
                 .arg(remark ? QString("'%1'").arg(QString::fromUtf8(remark)) : QString("NULL")));
    }

    // Collects ID1 from every record of the due list, in the dataset's own order.
    QList<int> listedNotes() const
    {
        QList<int> ids;
        const Dataset *ds = dm->Tbl_Senet_Vade_Liste;
        const int col = ds->fieldIndex("ID1");
        for (int r = 0; r < ds->recordCount(); ++r)
            ids.append(ds->valueAt(r, col).toInt());
        return ids;
    }

    // Runs `act` on the modal window of type W once it is shown.
    template <typename W> void whenShown(std::function<void(W *)> act)
    {
        // singleShot(0) queues the action on the event loop, so it runs only once exec() or
        // editNotes() has entered its modal loop and the window is active. QVERIFY inside the
        // lambda returns from the lambda only, so a missing window fails the test without calling
        // act.
        QTimer::singleShot(0, this, [act] {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            QVERIFY(w);
            act(w);
        });
    }

    static QPushButton *button(QWidget *w, const char *name)
    {
        return w->findChild<QPushButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init()
    {
        td = std::make_unique<test::TestData>();
        program = std::make_unique<QTemporaryDir>();
        QDir(program->path()).mkpath("Ayarlar");
        QDir(program->path()).mkpath("Rapor");
        QFile::copy(test::sourceDir() + "/install/Rapor/Vadesi_Gelenler.fr3",
                    program->path() + "/Rapor/Vadesi_Gelenler.fr3");
        setProgramDirForTests(program->path());

        // Debtors 1 and 2 get notes; debtor 3 gets none, so a file without notes can be checked
        // never to list.
        exec("INSERT INTO SENET_BORCLU (ID, BORCLU, TELEFON_1, OZEL_KOD) VALUES "
             "(1, 'Zeynep Kaya', '(252)111-1111', 'Z')");
        exec("INSERT INTO SENET_BORCLU (ID, BORCLU, TELEFON_1, OZEL_KOD) VALUES "
             "(2, 'Ahmet Şen', '(252)222-2222', 'A')");
        exec("INSERT INTO SENET_BORCLU (ID, BORCLU) VALUES (3, 'Boş Dosya')");
        note(11, 1, "2026-12-12", 0, 1500.40, "eski not"); // due today
        note(12, 1, "2026-12-13", 0);                      // due tomorrow
        note(13, 1, "2026-12-11", 1);                      // paid yesterday
        note(21, 2, "2026-11-30", 0, 250.20);              // overdue
        note(22, 2, "2025-01-05", 0, 49.50);               // long overdue

        // Both modules must exist and be stored in ctx before the report module is built from ctx.
        firma = std::make_unique<TFrm_DataModule_Firma>();
        dm = std::make_unique<TFrm_DataModule>();
        ctx.firma = firma.get();
        ctx.data = dm.get();
        rapor = std::make_unique<TFrm_DataModule_Rapor>(ctx);
        // The company list comes from the registry database. The notes come from the company
        // database, opened with its password.
        firma->IBDatabase->setDatabaseName(td->registryPath());
        firma->IBDatabase->connect();
        firma->Tbl_Firmalar->open();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->setPassword("quillbank");
        dm->Database->connect();
        msgs = std::make_unique<ScriptedMessages>(services);
    }

    void cleanup()
    {
        // Reverse of init: messages and the report module go before the data modules that ctx
        // points at, and the program folder is unset before its temporary folder is deleted.
        msgs.reset();
        rapor.reset();
        dm.reset();
        firma.reset();
        setProgramDirForTests({});
        program.reset();
        td.reset();
    }

    // Rows, traced against the seeded notes. "tomorrow" adds note 12, due that day. "year before"
    // lists only note 22, the one note due by then. "nothing due" lies before every note, so the
    // list is empty.
    void dueNotesOfTheDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QList<int>>("notes");
        // Ordered by debtor; a file without notes, a paid note and a later one never show.
        QTest::newRow("today") << kToday << QList<int>{21, 22, 11};
        QTest::newRow("tomorrow") << kToday.addDays(1) << QList<int>{21, 22, 11, 12};
        QTest::newRow("year before") << QDate(2025, 12, 1) << QList<int>{22};
        QTest::newRow("nothing due") << QDate(2024, 1, 1) << QList<int>{};
    }

    void dueNotesOfTheDay()
    {
        QFETCH(QDate, today);
        QFETCH(QList<int>, notes);
        // Building the window opens the due list for the given day.
        TFrm_Vadesi_Gelen w(*rapor, nullptr, today);
        QVERIFY(dm->Tbl_Senet_Vade_Liste->isActive());
        // The select text must not carry the test day's year, so the day does not reach the query
        // by being written into the SQL.
        QVERIFY(!dm->Tbl_Senet_Vade_Liste->selectSql().contains("2026"));
        QList<int> got = listedNotes();
        // Notes of one debtor come in the server's order.
        if (got.size() >= 2 && got.first() == 22)
            got.swapItemsAt(0, 1);
        QCOMPARE(got, notes);
        QCOMPARE(w.windowTitle(), QString("Vadesi Gelen Senetler"));
        if (!notes.isEmpty()) {
            // With any row listed, the cursor sits on the first row, debtor 2.
            QCOMPARE(dm->Tbl_Senet_Vade_Liste->recNo(), 0);
            QCOMPARE(dm->Tbl_Senet_Vade_Liste->value("BORCLU").toString(), QString("Ahmet Şen"));
            QCOMPARE(dm->Tbl_Senet_Vade_Liste->value("ID").toInt(), 2);
        }
    }

    // Only the exact text True under VADE_LISTE ticks the box. Lower case, an empty value, the key
    // in another section, and no file all leave it unticked.
    void startupSwitch_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("True") << QByteArray("[VADE_LISTE]\r\nDURUM=True\r\n") << true;
        QTest::newRow("False") << QByteArray("[VADE_LISTE]\r\nDURUM=False\r\n") << false;
        QTest::newRow("lower case") << QByteArray("[VADE_LISTE]\r\nDURUM=true\r\n") << false;
        QTest::newRow("empty") << QByteArray("[VADE_LISTE]\r\nDURUM=\r\n") << false;
        QTest::newRow("other keys") << QByteArray("[KULLANIM]\r\nDURUM=True\r\n") << false;
        QTest::newRow("no file") << QByteArray() << false;
    }

    // The box shows the switch; closing writes the box, whatever the file held.
    void startupSwitch()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, ticked);
        if (!before.isEmpty()) {
            QFile f(acilisPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        // Two passes per row. The first closes with the opposite of the file's value, and the
        // second closes with the original value, so the second pass opens on what the first wrote.
        // seen starts opposite to the expectation, so a callback that never ran fails the
        // comparison.
        for (bool tick : {!ticked, ticked}) {
            TFrm_Vadesi_Gelen w(*rapor, nullptr, kToday);
            bool seen = !ticked;
            whenShown<TFrm_Vadesi_Gelen>([&](TFrm_Vadesi_Gelen *win) {
                auto *box = win->findChild<QCheckBox *>("cxCheckBox1");
                seen = box->isChecked();
                box->setChecked(tick);
                button(win, "cxButton4")->click(); // "&Kapat"
            });
            // Closing with "&Kapat" must accept the dialog and close the due list.
            QCOMPARE(w.exec(), int(QDialog::Accepted));
            QCOMPARE(seen, ticked);
            QVERIFY(!dm->Tbl_Senet_Vade_Liste->isActive());
            QSettings ini(acilisPath(), QSettings::IniFormat);
            QCOMPARE(ini.value("VADE_LISTE/DURUM").toString(), QString(tick ? "True" : "False"));
            // The next pass expects the box to show what this pass wrote.
            ticked = tick;
        }
    }

    void closesWhenTheSwitchCannotBeWritten_data()
    {
        QTest::addColumn<bool>("byCloseBox"); // the window manager's close instead of "&Kapat"
        QTest::newRow("Kapat") << false;
        QTest::newRow("close box") << true;
    }

    // A read-only acilis.ini (as right after a sign-in on such an installation): the window
    // still closes, the failed write is reported once, and the file is left as it was.
    void closesWhenTheSwitchCannotBeWritten()
    {
        QFETCH(bool, byCloseBox);
        // Windows line endings, so the final comparison checks the file byte for byte.
        const QByteArray before("[VADE_LISTE]\r\nDURUM=True\r\n");
        {
            QFile f(acilisPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        // Read-only for everyone. The scope guard gives the owner write access back on every exit
        // from the test, a failed check included.
        QVERIFY(QFile::setPermissions(acilisPath(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto writable = qScopeGuard(
            [this] { QFile::setPermissions(acilisPath(), QFile::ReadOwner | QFile::WriteOwner); });

        TFrm_Vadesi_Gelen w(*rapor, nullptr, kToday);
        // If the window is still visible after the close attempt, stuck records it. done(Rejected)
        // on the base QDialog then ends the modal loop, so exec returns and the failure is
        // reported.
        bool stuck = false;
        whenShown<TFrm_Vadesi_Gelen>([&](TFrm_Vadesi_Gelen *win) {
            win->findChild<QCheckBox *>("cxCheckBox1")->setChecked(false);
            if (byCloseBox)
                win->close();
            else
                button(win, "cxButton4")->click(); // "&Kapat"
            if (win->isVisible()) {
                stuck = true;
                win->QDialog::done(QDialog::Rejected); // so that the test goes on
            }
        });
        const int result = w.exec();
        QVERIFY2(!stuck, "the window stayed open");
        QCOMPARE(result, int(QDialog::Accepted));
        // Exactly one error is shown, and it names acilis.ini. Its text is printed if the check
        // fails.
        QCOMPARE(msgs->shown().size(), 1);
        QCOMPARE(msgs->shown().first().kind, Messages::Kind::Error);
        QVERIFY2(msgs->shown().first().text.contains("acilis.ini"),
                 qPrintable(msgs->shown().first().text));
        QVERIFY(!dm->Tbl_Senet_Vade_Liste->isActive());
        QFile f(acilisPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file still holds the True it had, although the box was unticked.
        QCOMPARE(f.readAll(), before);
    }

    // The window manager's close is "&Kapat": the switch is written as the box shows it.
    void closeBoxWritesTheSwitch()
    {
        // init creates no acilis.ini, so closing must create it with True and show no message.
        TFrm_Vadesi_Gelen w(*rapor, nullptr, kToday);
        bool stuck = false;
        whenShown<TFrm_Vadesi_Gelen>([&](TFrm_Vadesi_Gelen *win) {
            win->findChild<QCheckBox *>("cxCheckBox1")->setChecked(true);
            win->close();
            if (win->isVisible()) {
                stuck = true;
                win->QDialog::done(QDialog::Rejected);
            }
        });
        w.exec();
        QVERIFY2(!stuck, "the window stayed open");
        QVERIFY(msgs->shown().isEmpty());
        QSettings ini(acilisPath(), QSettings::IniFormat);
        QCOMPARE(ini.value("VADE_LISTE/DURUM").toString(), QString("True"));
        QVERIFY(!dm->Tbl_Senet_Vade_Liste->isActive());
    }

    void remarksText_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("stored");
        // Every line, the last included, ends in CRLF, and empty text stays empty rather than
        // becoming a lone CRLF.
        QTest::newRow("one line") << "ara"
                                  << "ara\r\n";
        QTest::newRow("two lines") << "ilk\nikinci"
                                   << "ilk\r\nikinci\r\n";
        QTest::newRow("blank line inside") << "a\n\nb"
                                           << "a\r\n\r\nb\r\n";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void remarksText()
    {
        QFETCH(QString, editor);
        QFETCH(QString, stored);
        QCOMPARE(ks::remarksText(editor), stored);
    }

    // Saved remarks are committed at once and shown on the same row; the editor opened with
    // the old remark.
    void remarksSaved()
    {
        // The window is built on the fixed day, where note 11 is listed with the remark "eski
        // not".
        TFrm_Vadesi_Gelen w(*rapor, nullptr, kToday);
        Dataset *ds = dm->Tbl_Senet_Vade_Liste;
        QVERIFY(ds->locate("ID1", 11));
        const int row = ds->recNo();
        QString opened;
        bool focused = false;
        whenShown<TFrm_Notlar>([&](TFrm_Notlar *ed) {
            opened = ed->editor()->toPlainText();
            focused = ed->focusWidget() == ed->editor();
            ed->editor()->setPlainText("Aranacak\nçarşamba öğle");
            button(ed, "cxButton1")->click(); // "Kaydet"
        });
        w.editNotes();
        QCOMPARE(opened, QString("eski not"));
        QVERIFY(focused);
        // Reading through another connection proves the remark was committed, not only written.
        QCOMPARE(committed("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = 11").toString(),
                 QString("Aranacak\r\nçarşamba öğle\r\n"));
        QCOMPARE(ds->recNo(), row);
        QCOMPARE(ds->value("ID1").toInt(), 11);
        auto *memo = w.findChild<QPlainTextEdit *>("cxDBMemo1");
        // The memo shows the stored remark with LF line ends, the trailing one kept.
        QCOMPARE(memo->toPlainText(), QString("Aranacak\nçarşamba öğle\n"));
        QVERIFY(ds->isActive());
    }

    // What the shared transaction sees, uncommitted work included.
    QVariant shared(const QString &sql) const
    {
        // A dataset on dm->Transaction sees that transaction's own uncommitted writes.
        Dataset d("shared", dm->Transaction);
        d.setSelectSql(sql);
        d.open();
        return d.isEmpty() ? QVariant() : d.value(0);
    }
    // Executes on the shared transaction without committing, which makes hasPendingWrites true.
    void pending(const QString &sql) const
    {
        fb::Statement s(dm->Transaction, sql);
        s.execute();
    }

    // "Vazgeç" and Escape write nothing, and leave what the shared transaction holds
    // uncommitted (here: another note file's change) as it was.
    void remarksCancelled_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Vazgeç") << false;
    }
    void remarksCancelled()
    {
        QFETCH(bool, escape);
        TFrm_Vadesi_Gelen w(*rapor, nullptr, kToday);
        Dataset *ds = dm->Tbl_Senet_Vade_Liste;
        QVERIFY(ds->locate("ID1", 22));
        // Uncommitted work unrelated to note 22, which cancelling the editor must leave in place.
        pending("UPDATE SENET_BORCLU SET BORCLU = 'Değişti' WHERE ID = 3");
        whenShown<TFrm_Notlar>([&](TFrm_Notlar *ed) {
            ed->editor()->setPlainText("olmayacak");
            if (escape)
                QTest::keyClick(ed->editor(), Qt::Key_Escape);
            else
                button(ed, "cxButton2")->click();
        });
        w.editNotes();
        // Note 22 had no remark, and it still has none, both committed and inside the shared
        // transaction.
        QVERIFY(committed("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = 22").isNull());
        QVERIFY(shared("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = 22").isNull());
        // The other work is still there, still uncommitted.
        QCOMPARE(shared("SELECT BORCLU FROM SENET_BORCLU WHERE ID = 3").toString(),
                 QString("Değişti"));
        QCOMPARE(committed("SELECT BORCLU FROM SENET_BORCLU WHERE ID = 3").toString(),
                 QString("Boş Dosya"));
        QVERIFY(dm->Transaction->hasPendingWrites());
        QCOMPARE(ds->value("ID1").toInt(), 22);
        QVERIFY(msgs->shown().isEmpty());
    }

    // "Kaydet" commits the remark on its own: other unsaved work stays uncommitted.
    void remarksSavedLeaveOtherWorkUncommitted()
    {
        TFrm_Vadesi_Gelen w(*rapor, nullptr, kToday);
        Dataset *ds = dm->Tbl_Senet_Vade_Liste;
        QVERIFY(ds->locate("ID1", 21));
        // Two pending changes unrelated to note 21: a rename of debtor 3, and note 22's amount set
        // to 1.
        pending("UPDATE SENET_BORCLU SET BORCLU = 'Değişti' WHERE ID = 3");
        pending("UPDATE SENET_TUTAR SET TUTAR = 1 WHERE ID = 22");
        whenShown<TFrm_Notlar>([&](TFrm_Notlar *ed) {
            ed->editor()->setPlainText("ara");
            button(ed, "cxButton1")->click();
        });
        w.editNotes();
        QVERIFY(msgs->shown().isEmpty());
        QCOMPARE(committed("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = 21").toString(),
                 QString("ara\r\n"));
        QCOMPARE(committed("SELECT BORCLU FROM SENET_BORCLU WHERE ID = 3").toString(),
                 QString("Boş Dosya"));
        // Scaling to an integer avoids comparing floats. 4950 is note 22's seeded 49.50, so the
        // change to 1 was not committed.
        QCOMPARE(
            committed("SELECT CAST(TUTAR * 100 AS INTEGER) FROM SENET_TUTAR WHERE ID = 22").toInt(),
            4950);
        QVERIFY(dm->Transaction->hasPendingWrites());
        QCOMPARE(ds->value("ID1").toInt(), 21);
        QCOMPARE(ds->value("NOTLAR1").toString(), QString("ara\r\n"));
        // The other work is still the shared transaction's to save or cancel.
        dm->Transaction->rollbackRetaining();
        QCOMPARE(shared("SELECT BORCLU FROM SENET_BORCLU WHERE ID = 3").toString(),
                 QString("Boş Dosya"));
        QCOMPARE(committed("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = 21").toString(),
                 QString("ara\r\n"));
    }

    // A note held by unsaved note file work (changed there, or not saved at all) takes its
    // remark into that work, uncommitted, and the editor says so; cancelling that work drops
    // the remark with it, saving it keeps it.
    void remarkOfANoteWithUnsavedWork_data()
    {
        QTest::addColumn<bool>("newNote");
        QTest::addColumn<bool>("saveAfter");
        QTest::newRow("changed note, then Vazgeç") << false << false;
        QTest::newRow("changed note, then Kaydet") << false << true;
        QTest::newRow("unsaved note, then Kaydet") << true << true;
    }
    void remarkOfANoteWithUnsavedWork()
    {
        QFETCH(bool, newNote);
        QFETCH(bool, saveAfter);
        // Note 31 exists only as an uncommitted insert on the shared transaction, for debtor 2 and
        // due before the test day, so the list shows it. Note 21 is instead changed without
        // committing.
        const int id = newNote ? 31 : 21;
        if (newNote)
            pending(
                "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, TAKIP_NO, VADE_TARIHI, TUTAR, "
                "PARA_BIRIMI, ODENDI, YAZDIR) VALUES (31, 2, 'T-31', '2026-12-01', 75, 'TL', 0, "
                "'True')");
        else
            pending("UPDATE SENET_TUTAR SET ODENDI = 0, TUTAR = 300 WHERE ID = 21");
        // Built after the pending write, so the list is read through the shared transaction and
        // includes it.
        TFrm_Vadesi_Gelen w(*rapor, nullptr, kToday);
        Dataset *ds = dm->Tbl_Senet_Vade_Liste;
        QVERIFY(ds->locate("ID1", id));
        whenShown<TFrm_Notlar>([&](TFrm_Notlar *ed) {
            ed->editor()->setPlainText("bekleyen");
            button(ed, "cxButton1")->click();
        });
        w.editNotes();
        // Exactly one message, kRemarkPending, captioned "Bilgi".
        QCOMPARE(msgs->texts(), QStringList{kRemarkPending});
        QCOMPARE(msgs->shown().first().caption, QString("Bilgi"));
        QCOMPARE(shared(QString("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = %1").arg(id)).toString(),
                 QString("bekleyen\r\n"));
        QCOMPARE(ds->value("NOTLAR1").toString(), QString("bekleyen\r\n"));
        // Another connection sees no row for the unsaved note 31, and a NULL remark for note 21.
        QVERIFY(
            !committed(QString("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = %1").arg(id)).isValid() ||
            committed(QString("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = %1").arg(id)).isNull());
        // Committing the shared work keeps the remark, and rolling it back drops it.
        if (saveAfter)
            dm->Transaction->commitRetaining();
        else
            dm->Transaction->rollbackRetaining();
        const QVariant after =
            committed(QString("SELECT NOTLAR FROM SENET_TUTAR WHERE ID = %1").arg(id));
        if (saveAfter)
            QCOMPARE(after.toString(), QString("bekleyen\r\n"));
        else
            QVERIFY(after.isNull());
    }

    // An empty list still opens the editor, empty, and saving changes no note.
    void remarksOfEmptyList()
    {
        // A day before every note gives an empty list. opened starts as "x", so the check proves
        // the editor was filled with empty text.
        TFrm_Vadesi_Gelen w(*rapor, nullptr, QDate(2024, 1, 1));
        QString opened = "x";
        whenShown<TFrm_Notlar>([&](TFrm_Notlar *ed) {
            opened = ed->editor()->toPlainText();
            ed->editor()->setPlainText("kimseye");
            button(ed, "cxButton1")->click();
        });
        w.editNotes();
        QCOMPARE(opened, QString());
        // Only note 11 has a remark from init, so the count stays 1.
        QCOMPARE(committed("SELECT COUNT(*) FROM SENET_TUTAR WHERE NOTLAR IS NOT NULL").toInt(), 1);
    }

    // The print binds the due list as it is narrowed, and the template loads.
    void printBindsTheNarrowedList()
    {
        TFrm_Vadesi_Gelen w(*rapor, nullptr, kToday);
        Dataset *ds = dm->Tbl_Senet_Vade_Liste;
        const int borclu = ds->fieldIndex("BORCLU");
        // Keeps rows whose stored BORCLU contains "Ahmet", that is notes 21 and 22, so a count of
        // 2 shows the report sees the filtered view.
        ds->setFilter([borclu](const Dataset &d, int stored) {
            return d.storedValue(stored, borclu).toString().contains("Ahmet");
        });
        w.preparePrint();
        QCOMPARE(rapor->Fr_Vadesi_Gelen.dataset(), ds);
        QCOMPARE(rapor->Fr_Vadesi_Gelen.recordCount(), 2);
        QCOMPARE(rapor->Fr_Firma.dataset(), firma->Tbl_Firmalar);
        QCOMPARE(rapor->Fr_Senet_Tutar.dataset(), dm->Tbl_Senet_Tutar);
        // The template copied into the program folder in init must load.
        QVERIFY(!rapor->frxReport1.isEmpty());
        QVERIFY(!w.findChild<QPushButton *>("cxButton2")->isEnabled());
    }
};

QTEST_MAIN(TestVadesiGelen)
#include "test_vadesi_gelen.moc"
