// The general definitions window on a real company database: the start-up switch read from
// and written to acilis.ini, the TANIMLAR row saved and cancelled on Tr_Tanim, the grid rows.
#include "admin/Tanimlar.h"
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "tests/support/testdb.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace ks;

// Types any text, Turkish letters included, as key presses.
static void typeText(QWidget *w, const QString &text)
{
    // The key code is Key_unknown, so only the event's text carries the character; sendEvent
    // delivers it at once, so the editor holds the text when the loop ends.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// init gives each test a new company database, a new program folder and a data module connected to
// that database.
class TestTanimlar : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<TFrm_DataModule> dm;
    Services services;
    std::unique_ptr<ScriptedMessages> msgs;
    // Shares the services with the windows under test; init adds the data module to it.
    Session ctx{.services = &services};

    // The path the window reads and writes; tests write raw CRLF bytes here so that they control
    // the file's exact content.
    QString acilisPath() const { return program->path() + QStringLiteral("/Ayarlar/acilis.ini"); }
    void writeAcilis(const QByteArray &bytes)
    {
        // WriteOnly replaces the whole file.
        QFile f(acilisPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readAcilis() const
    {
        QFile f(acilisPath());
        // "<missing>" stands in for an absent file, so a comparison against real content fails
        // with readable output.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // What another connection sees: only committed work.
    QVariant committed(const QString &sql) const
    {
        // A separate connection with its own transaction sees only committed rows, never the data
        // module's pending work; it returns the first column of the first row, or an invalid
        // QVariant when there are no rows.
        fb::Connection other(QStringLiteral("other"));
        other.setDatabaseName(td->companyPath());
        other.setPassword(QStringLiteral("quillbank"));
        other.connect();
        fb::Transaction t(QStringLiteral("t"), &other);
        Dataset d(QStringLiteral("d"), &t);
        d.setSelectSql(sql);
        d.open();
        return d.isEmpty() ? QVariant() : d.value(0);
    }

    static QPushButton *button(QWidget &w, const char *name)
    {
        return w.findChild<QPushButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    // Order: the database, then the program folder with Ayarlar, then the data module connected to
    // the company file, then ctx.data and the message recorder.
    void init()
    {
        td = std::make_unique<test::TestData>();
        program = std::make_unique<QTemporaryDir>();
        QDir(program->path()).mkpath(QStringLiteral("Ayarlar"));
        setProgramDirForTests(program->path());
        dm = std::make_unique<TFrm_DataModule>();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->setPassword(QStringLiteral("quillbank"));
        dm->Database->connect();
        ctx.data = dm.get();
        msgs = std::make_unique<ScriptedMessages>(services);
    }
    void cleanup()
    {
        // Teardown runs in the reverse order of init, so no object outlives what it points to.
        msgs.reset();
        dm.reset();
        setProgramDirForTests({});
        program.reset();
        td.reset();
    }

    void windowLayout()
    {
        TFrm_Tanimlar w(ctx);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Genel Tanımlar"));
        // The window offers neither a close box nor a system menu, so Kaydet and Vazgeç are the
        // only ways out with the mouse.
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(w.startupSwitchBox()->text(),
                 QStringLiteral("Açılışta vadesi gelen senetleri göster"));
        QCOMPARE(button(w, "cxButton1")->text(), QStringLiteral("Kaydet"));
        QCOMPARE(button(w, "cxButton2")->text(), QStringLiteral("Vazgeç"));
        auto *category = w.findChild<QLabel *>(QStringLiteral("cxDBVerticalGrid1CategoryRow1"));
        QVERIFY(category && category->isVisible());
        QCOMPARE(category->text(), QStringLiteral("GENEL TANIMLAR"));
        // Rows in order; only the two numbers are shown.
        const QStringList captions = {"Senet Takip No", "Tahsilat No", "Dip Not", "Dip Not",
                                      "Genel Notlar"};
        const QStringList fields = {"TAKIP_NO", "TAHSILAT_NO", "DIP_NOT_1", "DIP_NOT_2",
                                    "GENEL_NOT"};
        // Each caption label is named after its editor plus "Caption"; only the first two rows (i
        // < 2) are visible.
        for (int i = 0; i < fields.size(); ++i) {
            QLineEdit *e = w.editorOf(fields[i]);
            QVERIFY2(e, qPrintable(fields[i]));
            auto *cap = w.findChild<QLabel *>(e->objectName() + QStringLiteral("Caption"));
            QCOMPARE(cap->text(), captions[i]);
            QCOMPARE(e->isVisible(), i < 2);
            QCOMPARE(cap->isVisible(), i < 2);
        }
        QCOMPARE(w.editorOf("TAKIP_NO")->text(), QStringLiteral("1"));
        QCOMPARE(w.editorOf("TAHSILAT_NO")->text(), QStringLiteral("1"));
        QVERIFY(dm->Tbl_Tanimlar->isActive());

        // Enter goes to the next row, never to a button, and the window stays.
        w.activateWindow();
        // The window must be active before the key clicks, so that focus and Return reach the
        // editors.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editorOf("TAKIP_NO")->setFocus();
        QTest::keyClick(w.editorOf("TAKIP_NO"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.editorOf("TAHSILAT_NO"));
        QTest::keyClick(w.editorOf("TAHSILAT_NO"), Qt::Key_Return);
        // Return on the last visible row leaves focus where it is.
        QCOMPARE(QApplication::focusWidget(), w.editorOf("TAHSILAT_NO"));
        QVERIFY(w.isVisible());
        // Moving between rows commits nothing.
        QCOMPARE(committed("select takip_no from tanimlar").toString(), QStringLiteral("1"));
    }

    // The check box shows the switch; "Kaydet" writes it back from the box, keeping the rest.
    void switchReadAndWritten_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("tick"); // the user clicks the box once
        QTest::addColumn<QByteArray>("written");
        const QByteArray other = "[ACILIS]\r\nFIRMA=DEMO\r\n";
        // Only the exact "True" is shown ticked; for example, "1" shows clear, and one click then
        // writes True.
        QTest::newRow("no file") << QByteArray() << false << false << QByteArray("False");
        QTest::newRow("no file, ticked") << QByteArray() << false << true << QByteArray("True");
        QTest::newRow("no section") << other << false << false << QByteArray("False");
        QTest::newRow("True") << other + "[VADE_LISTE]\r\nDURUM=True\r\n"
                              << true << false << QByteArray("True");
        QTest::newRow("True, cleared") << other + "[VADE_LISTE]\r\nDURUM=True\r\n"
                                       << true << true << QByteArray("False");
        QTest::newRow("False") << other + "[VADE_LISTE]\r\nDURUM=False\r\n"
                               << false << false << QByteArray("False");
        QTest::newRow("lower-case true") << other + "[VADE_LISTE]\r\nDURUM=true\r\n"
                                         << false << false << QByteArray("False");
        QTest::newRow("1") << other + "[VADE_LISTE]\r\nDURUM=1\r\n"
                           << false << true << QByteArray("True");
    }
    void switchReadAndWritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, shown);
        QFETCH(bool, tick);
        QFETCH(QByteArray, written);
        if (!file.isEmpty())
            writeAcilis(file);
        TFrm_Tanimlar w(ctx);
        w.show();
        QCOMPARE(w.startupSwitchBox()->isChecked(), shown);
        // One mouse click flips the box, so the expected state is shown XOR tick.
        if (tick)
            QTest::mouseClick(w.startupSwitchBox(), Qt::LeftButton, {},
                              QPoint(5, w.startupSwitchBox()->height() / 2));
        QCOMPARE(w.startupSwitchBox()->isChecked(), shown != tick);
        button(w, "cxButton1")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QByteArray after = readAcilis();
        // The section and key must appear as CRLF lines in the written file.
        QVERIFY2(after.contains(QByteArray("[VADE_LISTE]\r\nDURUM=" + written + "\r\n")),
                 after.constData());
        if (!file.isEmpty())
            QVERIFY(after.startsWith("[ACILIS]\r\nFIRMA=DEMO\r\n"));
        QVERIFY(msgs->shown().isEmpty());
    }

    void saveCommitsTheRowOnItsOwnTransaction()
    {
        // A note file written but not saved on the shared transaction stays uncommitted.
        dm->Tbl_Senet_Borclu->open();
        // This row is posted on the shared transaction and deliberately left uncommitted.
        dm->Tbl_Senet_Borclu->append();
        dm->Tbl_Senet_Borclu->setValue("BORCLU", QStringLiteral("Bekleyen Dosya"));
        dm->Tbl_Senet_Borclu->post();

        TFrm_Tanimlar w(ctx);
        w.show();
        QLineEdit *takip = w.editorOf("TAKIP_NO");
        // selectAll makes the typed text replace the stored "1".
        takip->selectAll();
        typeText(takip, QStringLiteral("ŞB-0042"));
        QVERIFY(dm->Tbl_Tanimlar->isEditing());
        QLineEdit *tahsilat = w.editorOf("TAHSILAT_NO");
        tahsilat->selectAll();
        QTest::keyClick(tahsilat, Qt::Key_Delete); // emptied: stored as null
        button(w, "cxButton1")->click();
        QVERIFY(!w.isVisible());

        QCOMPARE(committed("select takip_no from tanimlar").toString(), QStringLiteral("ŞB-0042"));
        QVERIFY(committed("select tahsilat_no from tanimlar").isNull());
        // The pending note file is still uncommitted, so saving commits only the definitions row
        // and not the shared transaction's other work.
        QCOMPARE(committed("select count(*) from senet_borclu").toInt(), 0);
        // Re-read and open, in browse state.
        QCOMPARE(dm->Tbl_Tanimlar->state(), Dataset::State::Browse);
        QCOMPARE(dm->Tbl_Tanimlar->value("TAKIP_NO").toString(), QStringLiteral("ŞB-0042"));
        QCOMPARE(dm->Tbl_Tanimlar->recordCount(), 1);
        // Discards the pending note file posted at the start.
        dm->Transaction->rollbackRetaining();
    }

    void cancelDiscardsAndLeavesTheFileAlone_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Vazgeç") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelDiscardsAndLeavesTheFileAlone()
    {
        QFETCH(bool, escape);
        const QByteArray file = "[VADE_LISTE]\r\nDURUM=True\r\n";
        writeAcilis(file);
        TFrm_Tanimlar w(ctx);
        w.show();
        QVERIFY(w.startupSwitchBox()->isChecked());
        w.startupSwitchBox()->setChecked(false);
        // The switch and both numbers are changed, and cancelling must undo all of them.
        typeText(w.editorOf("TAKIP_NO"), QStringLiteral("99"));
        typeText(w.editorOf("TAHSILAT_NO"), QStringLiteral("77"));
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            button(w, "cxButton2")->click();
        QVERIFY(!w.isVisible());
        // The file must be byte-for-byte unchanged.
        QCOMPARE(readAcilis(), file);
        QCOMPARE(committed("select takip_no from tanimlar").toString(), QStringLiteral("1"));
        QCOMPARE(dm->Tbl_Tanimlar->state(), Dataset::State::Browse);
        QCOMPARE(dm->Tbl_Tanimlar->value("TAKIP_NO").toString(), QStringLiteral("1"));
        // The dataset is back to its stored values without a re-read by the test.
        QCOMPARE(dm->Tbl_Tanimlar->value("TAHSILAT_NO").toString(), QStringLiteral("1"));
        // The next opening shows the row as stored.
        TFrm_Tanimlar again(ctx);
        again.show();
        QCOMPARE(again.editorOf("TAKIP_NO")->text(), QStringLiteral("1"));
        // A second window reads the stored row and the unchanged file.
        QVERIFY(again.startupSwitchBox()->isChecked());
        again.cancel();
    }

    // A value the column cannot hold: the server's error, the window stays with the edit,
    // the switch already written; "Vazgeç" then ends it.
    void failedSaveKeepsTheWindowAndTheEdit()
    {
        TFrm_Tanimlar w(ctx);
        w.show();
        w.startupSwitchBox()->setChecked(true);
        // Forty characters added to the existing text, more than the column can hold.
        typeText(w.editorOf("TAKIP_NO"), QString(40, QLatin1Char('X')));
        button(w, "cxButton1")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(msgs->shown().size(), 1);
        QCOMPARE(msgs->shown().first().kind, Messages::Kind::Error);
        QVERIFY2(
            msgs->shown().first().text.contains(QStringLiteral("truncat"), Qt::CaseInsensitive),
            qPrintable(msgs->shown().first().text));
        QVERIFY(dm->Tbl_Tanimlar->isEditing());
        // The switch is written even though the row was not saved, so it is written before the row
        // is posted.
        QVERIFY(readAcilis().contains("DURUM=True"));
        button(w, "cxButton2")->click();
        QVERIFY(!w.isVisible());
        // Vazgeç after the failure leaves the stored "1" in place.
        QCOMPARE(committed("select takip_no from tanimlar").toString(), QStringLiteral("1"));
        QCOMPARE(dm->Tbl_Tanimlar->value("TAKIP_NO").toString(), QStringLiteral("1"));
    }

    // Without a TANIMLAR row the first keystroke starts one; "Kaydet" inserts it.
    void emptyTableGetsItsRow()
    {
        fb::Connection c(QStringLiteral("seed"));
        c.setDatabaseName(td->companyPath());
        c.setPassword(QStringLiteral("quillbank"));
        c.connect();
        // All definition rows are removed before the window opens.
        c.executeImmediate(QStringLiteral("DELETE FROM TANIMLAR"));
        c.disconnect();
        // gen_id with a step of 0 reads the generator without advancing it.
        const int before = committed("select gen_id(gen_tanimlar_id, 0) from rdb$database").toInt();
        TFrm_Tanimlar w(ctx);
        w.show();
        QCOMPARE(w.editorOf("TAKIP_NO")->text(), QString());
        typeText(w.editorOf("TAHSILAT_NO"), QStringLiteral("T-1"));
        button(w, "cxButton1")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(committed("select count(*) from tanimlar").toInt(), 1);
        // The inserted row takes the next generator value: before + 1.
        QCOMPARE(committed("select id from tanimlar").toInt(), before + 1);
        QCOMPARE(committed("select tahsilat_no from tanimlar").toString(), QStringLiteral("T-1"));
    }
};

QTEST_MAIN(TestTanimlar)
#include "test_tanimlar.moc"
