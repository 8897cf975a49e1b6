// The daily report window and the previews of the list reports: what the window shows and
// how Enter moves in it, what "&Raporla" and "İ&ptal" do, and the report queries being
// closed once the preview is gone.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "reports/DtModulRapor.h"
#include "reports/Rapor_Filtre.h"
#include "reports/reportcommands.h"
#include "reports/reportpreview.h"
#include "tests/support/testdb.h"
#include "widgets/celleditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ks;

class TestReportCommandsWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    std::unique_ptr<TFrm_DataModule> dm;
    std::unique_ptr<TFrm_DataModule_Rapor> rapor;
    Services services;
    // ctx points at the member services, and members are built in declaration order, so services
    // must stay declared above ctx. The data modules and the session are built once in
    // initTestCase and shared by every slot.
    Session ctx{.services = &services};

    // Runs `check` on the next modal window of type W; `close` closes it afterwards.
    template <typename W> void whenModal(std::function<void(W *)> check, bool close = true)
    {
        // The zero-delay timer cannot fire until the caller enters the window's modal loop, so by
        // then activeModalWidget is the window to check. check is copied into the timer, but the
        // locals it captures by reference must outlive it; they do, because the caller's modal
        // call blocks until the window closes.
        QTimer::singleShot(0, this, [check, close] {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            // QVERIFY2 returns only from this lambda, but the failure is still recorded against
            // the running test.
            QVERIFY2(w, "the expected window did not open");
            check(w);
            // This is skipped when the check has already closed the window itself, for example
            // through "&Raporla".
            if (close && w->isVisible())
                w->reject();
        });
    }

    static void exec(const QString &db, const QString &sql)
    {
        // Seeding goes through its own connection, opened and closed for each statement, so it is
        // finished before the data modules connect to the same file.
        fb::Connection c(QStringLiteral("seed"));
        c.setDatabaseName(db);
        c.connect();
        c.executeImmediate(sql);
        c.disconnect();
    }

private Q_SLOTS:
    void initTestCase()
    {
        td = std::make_unique<test::TestData>();
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // One borrower, one open note recorded today and one collection dated today. The default
        // range of today then finds one note and one collection, as reportAndCancel expects; the
        // note's due date lies far in the future.
        exec(td->companyPath(),
             QStringLiteral("INSERT INTO SENET_BORCLU (ID, BORCLU) VALUES (1, 'Nuri Ağca')"));
        exec(td->companyPath(),
             QStringLiteral(
                 "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, KAYIT_TARIHI, "
                 "TUTAR, PARA_BIRIMI, ODENDI) VALUES (1, 1, '2030-01-01', '%1', 321.5, 'TL', 0)")
                 .arg(today));
        exec(td->companyPath(),
             QStringLiteral("INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TARIH, TUTAR) VALUES "
                            "(1, 1, '%1', 12)")
                 .arg(today));
        setProgramDirForTests(test::sourceDir() + QStringLiteral("/install"));
        firma = std::make_unique<TFrm_DataModule_Firma>();
        dm = std::make_unique<TFrm_DataModule>();
        // The session must hold both data modules before the report module is built from it.
        ctx.firma = firma.get();
        ctx.data = dm.get();
        rapor = std::make_unique<TFrm_DataModule_Rapor>(ctx);
        firma->IBDatabase->setDatabaseName(td->registryPath());
        firma->IBDatabase->connect();
        firma->Tbl_Firmalar->open();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->connect();
        // Only these tables are opened here. The report queries Tbl_Rapor1 and Tbl_Rapor2 stay
        // closed, and the tests check that they are closed again after each preview.
        for (Dataset *d : {dm->Tbl_Senet_Borclu, dm->Tbl_Senet_Tutar, dm->Tbl_Senet_Tahsilat,
                           dm->Tbl_Senet_Ayar})
            d->open();
    }

    void cleanupTestCase()
    {
        // Torn down in reverse order of construction; the program directory is reset before the
        // test data is removed.
        rapor.reset();
        dm.reset();
        firma.reset();
        setProgramDirForTests({});
        td.reset();
    }

    void windowOnShow()
    {
        bool checked = false;
        whenModal<TFrm_Rapor_Filtre>([&](TFrm_Rapor_Filtre *w) {
            // The filter window is fixed at 264x133 with no close button. Both date rows default
            // to today, and focus on either the start row or its editor counts as being on the
            // start row.
            QCOMPARE(w->windowTitle(), QStringLiteral("Günlük Rapor"));
            QCOMPARE(w->size(), QSize(264, 133));
            QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(w->startRow()->value(), QDate::currentDate());
            QCOMPARE(w->endRow()->value(), QDate::currentDate());
            QVERIFY(w->focusWidget() == w->startRow() ||
                    w->focusWidget() == w->startRow()->editor());
            QVERIFY(w->findChild<QWidget *>(QStringLiteral("cxVerticalGrid1")));
            QCOMPARE(w->reportButton()->text(), QStringLiteral("&Raporla"));
            QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("cxButton1"))->text(),
                     QStringLiteral("İ&ptal"));
            checked = true;
        });
        printDailyReport(*rapor, nullptr);
        QVERIFY(checked);
    }

    // Enter moves from row to row, then to "&Raporla"; so does the down-arrow key.
    void enterMovesToTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("aşağı ok") << int(Qt::Key_Down);
    }
    void enterMovesToTheButton()
    {
        QFETCH(int, key);
        bool toEnd = false, toButton = false;
        whenModal<TFrm_Rapor_Filtre>([&](TFrm_Rapor_Filtre *w) {
            // The first key press moves from the start row to the end row; the second moves from
            // the end row to "&Raporla".
            QTest::keyClick(w->focusWidget(), Qt::Key(key));
            toEnd = w->focusWidget() == w->endRow() || w->focusWidget() == w->endRow()->editor();
            QTest::keyClick(w->focusWidget(), Qt::Key(key));
            toButton = w->focusWidget() == w->reportButton();
        });
        printDailyReport(*rapor, nullptr);
        QVERIFY(toEnd);
        QVERIFY(toButton);
    }

    // "&Raporla" previews the notes and collections of the range, then closes the queries
    // and the window; "İ&ptal" reports nothing.
    void reportAndCancel()
    {
        // Clearing the template first means frxReport1 stays empty unless cancelling still loads
        // one.
        rapor->loadTemplate(QString()); // nothing loaded
        whenModal<TFrm_Rapor_Filtre>([](TFrm_Rapor_Filtre *w) { w->reject(); });
        printDailyReport(*rapor, nullptr);
        QVERIFY(rapor->frxReport1.isEmpty());
        QVERIFY(!dm->Tbl_Rapor1->isActive());

        int notes = -1, collections = -1, pages = 0;
        bool windowGone = false;
        // close is false because "&Raporla" must close the filter window itself; the finished
        // signal records that it did.
        whenModal<TFrm_Rapor_Filtre>(
            [&](TFrm_Rapor_Filtre *w) {
                QObject::connect(w, &QDialog::finished, [&] { windowGone = true; });
                // This is queued inside the filter window's callback, so it fires in the preview's
                // modal loop that the click starts. The counts are read there because both queries
                // are closed once the preview is gone.
                whenModal<ReportPreview>([&](ReportPreview *p) {
                    pages = p->pageCount();
                    notes = dm->Tbl_Rapor1->recordCount();
                    collections = dm->Tbl_Rapor2->recordCount();
                });
                w->reportButton()->click();
            },
            false);
        printDailyReport(*rapor, nullptr);
        QCOMPARE(pages, 1);
        QCOMPARE(notes, 1);
        QCOMPARE(collections, 1);
        QVERIFY(windowGone);
        QVERIFY(!dm->Tbl_Rapor1->isActive());
        QVERIFY(!dm->Tbl_Rapor2->isActive());
    }

    // An emptied date row makes both lists empty.
    void emptyDateRow()
    {
        int notes = -1;
        bool emptied = false;
        whenModal<TFrm_Rapor_Filtre>(
            [&](TFrm_Rapor_Filtre *w) {
                // Select-all then Delete leaves the end row null, and with a null end the report
                // lists no notes.
                w->endRow()->setFocus();
                w->endRow()->editor()->selectAll();
                QTest::keyClick(w->endRow()->editor(), Qt::Key_Delete);
                emptied = w->endRow()->value().isNull();
                whenModal<ReportPreview>(
                    [&](ReportPreview *) { notes = dm->Tbl_Rapor1->recordCount(); });
                w->reportButton()->click();
            },
            false);
        printDailyReport(*rapor, nullptr);
        QVERIFY(emptied);
        QCOMPARE(notes, 0);
    }

    // The date rows are typed like every date cell: over a selection or from Home the keys
    // replace the digits; a date the calendar does not have is refused with the cell warning,
    // the focus stays in its row and no report runs.
    void typedDates_data()
    {
        QTest::addColumn<int>("before"); // key pressed before typing, or 0 for select-all
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("start"); // invalid when refused
        QTest::newRow("select all, type") << 0 << "01022026" << QDate(2026, 2, 1);
        QTest::newRow("Home, type") << int(Qt::Key_Home) << "05032026" << QDate(2026, 3, 5);
        QTest::newRow("no 31 February") << 0 << "31022026" << QDate();
        QTest::newRow("no month 13") << int(Qt::Key_Home) << "01132026" << QDate();
    }
    void typedDates()
    {
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(QDate, start);
        // Captures the messages shown through services instead of displaying them.
        ScriptedMessages msgs(services);
        QDate taken;
        bool stayed = false, previewed = false;
        rapor->loadTemplate(QString()); // nothing loaded
        whenModal<TFrm_Rapor_Filtre>([&](TFrm_Rapor_Filtre *w) {
            QLineEdit *e = w->startRow()->editor();
            e->setFocus();
            // Key_Home puts the cursor before the digits and Ctrl+A selects them; either way the
            // eight typed digits replace the date.
            if (before)
                QTest::keyClick(e, Qt::Key(before));
            else
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, typed);
            QTest::keyClick(e, Qt::Key_Return);
            taken = w->startRow()->value();
            stayed = w->focusWidget() == e;
            // For refused dates "&Raporla" is pressed as well, and it must neither close the
            // window nor load a template.
            if (!start.isValid()) {
                // Refused before any query: the window stays, nothing is previewed.
                w->reportButton()->click();
                previewed = !w->isVisible() || rapor->frxReport1.isEmpty() == false;
            }
        });
        printDailyReport(*rapor, nullptr);
        QCOMPARE(taken, start);
        if (start.isValid()) {
            QVERIFY(msgs.shown().isEmpty());
            QVERIFY(!stayed);
            return;
        }
        QVERIFY(stayed);
        QVERIFY(!previewed);
        // The text is the typed digits rewritten as dd.mm.yyyy, so "31022026" becomes
        // "31.02.2026".
        QCOMPARE(msgs.shown().size(), 2); // Enter, then "&Raporla"
        QCOMPARE(msgs.shown()[0].text,
                 invalidDateMessage(typed.left(2) + "." + typed.mid(2, 2) + "." + typed.mid(4)));
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Uyarı"));
    }

    void balanceListClosesItsQuery()
    {
        int rows = -1;
        // The balance list opens its preview directly, with no filter window in between.
        whenModal<ReportPreview>([&](ReportPreview *) { rows = dm->Tbl_Rapor1->recordCount(); });
        printBalanceList(*rapor, nullptr);
        QCOMPARE(rows, 1);
        QVERIFY(!dm->Tbl_Rapor1->isActive());
        // Even after it is closed, Tbl_Rapor1 stays the dataset bound to Fr_Rapor.
        QCOMPARE(rapor->Fr_Rapor.dataset(), dm->Tbl_Rapor1);
    }
};

// QTEST_MAIN creates a QApplication, which the modal windows need.
QTEST_MAIN(TestReportCommandsWindow)
#include "test_reportcommands_window.moc"
