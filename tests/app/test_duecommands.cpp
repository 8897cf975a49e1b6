// The due-notes window as the main window opens it: "Uyarılar", the start-up switch, the
// filter row narrowing the list that prints, the footers and the spreadsheet export.
#include "app/appcontext.h"
#include "app/duecommands.h"
#include "due/Vadesi_Gelen.h"
#include "reports/DtModulRapor.h"
#include "tests/notefiles/test_notefile_fixture.h"
#include "tests/support/testservices.h"
#include "widgets/datagrid.h"
#include "widgets/gridexport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <optional>

using namespace ks;

// Each test slot gets a fresh main-window fixture: init builds the report module and the app
// context on it and seeds four notes, and cleanup releases them again.
class TestDueCommands : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;
    // Replaces the file-name prompt with a function that always returns one fixed path. It is kept
    // as a member so it lives until cleanup, where it is released first.
    std::unique_ptr<test::FunctionFiles> xlsFiles;
    std::unique_ptr<TFrm_DataModule_Rapor> rapor;
    std::optional<AppContext> app;

    // Runs `check` on the next modal due-notes window, then closes it.
    void whenModal(std::function<void(TFrm_Vadesi_Gelen *)> check, bool *seen)
    {
        // A zero-delay timer fires only once the event loop runs, which here is inside the modal
        // loop that the triggered command starts, so `check` sees the window while it is open.
        QTimer::singleShot(0, this, [check, seen] {
            // If the active modal widget is not the due-notes window, `seen` stays false and the
            // caller's QVERIFY(seen) fails.
            auto *w = qobject_cast<TFrm_Vadesi_Gelen *>(QApplication::activeModalWidget());
            if (!w)
                return;
            *seen = true;
            check(w);
            // Closing comes last because `check` reads the window's grid and dataset, and the
            // caller then checks that the list dataset is closed again.
            w->findChild<QPushButton *>("cxButton4")->click();
        });
    }

    // The due dates are relative to today, so the expected counts hold on any day. Notes 11, 12
    // and 21 fall due today or earlier; note 22 falls due tomorrow.
    void seed()
    {
        const QDate today = QDate::currentDate();
        f.execCompany("INSERT INTO SENET_BORCLU (ID, BORCLU) VALUES (1, 'Ahmet Şen')");
        f.execCompany("INSERT INTO SENET_BORCLU (ID, BORCLU) VALUES (2, 'Zeynep Kaya')");
        // Each note gets its id as its tracking number ('T-11' and so on), is unpaid and is not
        // marked for printing.
        auto note = [&](int id, int file, const QDate &due, const char *amount) {
            f.execCompany(QString("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, TAKIP_NO, "
                                  "VADE_TARIHI, TUTAR, PARA_BIRIMI, ODENDI, YAZDIR) VALUES "
                                  "(%1, %2, 'T-%1', '%3', %4, 'TL', 0, 'False')")
                              .arg(id)
                              .arg(file)
                              .arg(due.toString(Qt::ISODate), QLatin1String(amount)));
        };
        note(11, 1, today, "1000.60");
        note(12, 1, today.addDays(-40), "2000");
        note(21, 2, today.addDays(-1), "500");
        note(22, 2, today.addDays(1), "900");
    }

    // Writes the start-up INI with CRLF line ends and the value unquoted, so an empty value gives
    // the line "DURUM=".
    void writeSwitch(const QByteArray &value)
    {
        QFile file(f.program->path() + "/Ayarlar/acilis.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[VADE_LISTE]\r\nDURUM=" + value + "\r\n");
    }

private Q_SLOTS:
    void init()
    {
        f.setUp();
        // The report module needs the context that setUp creates, and the app context holds a
        // reference to it.
        rapor = std::make_unique<TFrm_DataModule_Rapor>(f.ctx);
        app.emplace(AppContext{f.ctx, *rapor});
        seed();
    }
    void cleanup()
    {
        // Releases in reverse order of use: the window was connected to `app`, and `app` refers to
        // `rapor`, so each goes before what it refers to.
        xlsFiles.reset();
        f.w.reset();
        app.reset();
        rapor.reset();
        f.tearDown();
    }

    void uyarilarOpensTheListWithItsGrid()
    {
        TFRMANAFORM &w = f.open();
        connectDueCommands(w, *app);
        QVERIFY(w.action("dxBarLargeButton6")->isEnabled());
        const QString xls = f.program->path() + "/liste.xls";
        xlsFiles =
            std::make_unique<test::FunctionFiles>(f.services, [xls](QWidget *) { return xls; });
        bool seen = false;
        int all = -1, narrowed = -1, otherCase = -1;
        QString count, sum, narrowedSum, firstShown;
        whenModal(
            [&](TFrm_Vadesi_Gelen *win) {
                // The grid must be a DataGrid with a filter row, or the footer and filter calls
                // below cannot run.
                auto *grid = qobject_cast<DataGrid *>(win->grid());
                QVERIFY(grid);
                QVERIFY(grid->filterRow());
                Dataset *ds = f.dm->Tbl_Senet_Vade_Liste;
                // The list holds 3 of the 4 notes: the one due tomorrow is left out.
                all = ds->recordCount();
                // Column 3 is the debtor column; its first row is Ahmet Şen.
                firstShown = grid->view()->model()->index(0, 3).data().toString();
                count = grid->footerText("cxGrid1DBTableView1TAKIP_NO");
                sum = grid->footerText("cxGrid1DBTableView1TUTAR");
                // The lower-case pattern matches nothing (0 rows), so the filter compares
                // case-sensitively; `%` matches any rest of the name.
                grid->setFilterText("cxGrid1DBTableView1BORCLU", "zeynep%");
                otherCase = ds->recordCount();
                grid->setFilterText("cxGrid1DBTableView1BORCLU", "Zeynep%");
                // Only note 21 of Zeynep Kaya is in the list, because her note 22 is not yet due,
                // so one row remains and the sum footer shows 500.
                narrowed = ds->recordCount();
                narrowedSum = grid->footerText("cxGrid1DBTableView1TUTAR");
                auto *excel = win->findChild<QPushButton *>("cxButton2");
                QVERIFY(excel->isEnabled());
                // Writes the spreadsheet to the path that the FunctionFiles function returns,
                // which is checked after the window closes.
                excel->click();
            },
            &seen);
        // The trigger blocks in the window's modal loop, and the queued check runs inside it.
        w.action("dxBarLargeButton6")->trigger();
        QVERIFY(seen);
        QCOMPARE(all, 3);
        QCOMPARE(firstShown, QString("Ahmet Şen"));
        QCOMPARE(count, QString("Kayıt: 3"));
        // The sum 1000.60 + 2000 + 500 = 3500.60 is shown with no decimals and a dot as the
        // thousands separator.
        QCOMPARE(sum, QString("3.501"));
        QCOMPARE(otherCase, 0);
        QCOMPARE(narrowed, 1);
        QCOMPARE(narrowedSum, QString("500"));
        QVERIFY(QFile::exists(f.program->path() + "/liste.xls"));
        QVERIFY(!f.dm->Tbl_Senet_Vade_Liste->isActive());
    }

    void startupSwitch_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("opens");
        QTest::newRow("True") << QByteArray("True") << true;
        QTest::newRow("False") << QByteArray("False") << false;
        // Only the exact text "True" opens the window; lower-case "true" and an empty value do
        // not.
        QTest::newRow("lower case") << QByteArray("true") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void startupSwitch()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, opens);
        writeSwitch(value);
        TFRMANAFORM &w = f.open();
        AppContext &ctx = *app;
        // The due-notes opener is registered as the first start-up window, with an empty second
        // argument.
        w.setStartupWindows([&w, &ctx] { openDueNotesWindow(ctx, &w); }, {});
        bool seen = false;
        whenModal([](TFrm_Vadesi_Gelen *) {}, &seen);
        w.openStartupWindows();
        // When no window opened, the queued check has not run yet; processing events lets it run
        // now, find no modal widget and leave `seen` false, instead of firing during a later test.
        QCoreApplication::processEvents();
        QCOMPARE(seen, opens);
    }
};

QTEST_MAIN(TestDueCommands)
#include "test_duecommands.moc"
