// Collections of the current note file and the balance in the grid footers.
#include "test_notefile_fixture.h"

#include "widgets/datagrid.h"
#include "widgets/gridmodel.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace ks;

namespace {
// Tests the collections grid of the current note file and the balance shown beside it, on real
// databases prepared by the fixture. Each test seeds note files and collections, opens the main
// window, then drives it through buttons, menu actions, cell editing or moving in the note file
// list. Every case checks the rule that the balance equals the sum of note amounts minus the sum
// of collections, in any currency and paid or not, and is empty unless the file has both. It also
// checks that footers and committed rows follow these edits: grid edits reach the database only
// when the note file is saved.
const QString kAmount = QStringLiteral("cxGrid1DBBandedTableView1_Tutar");
const QString kNotesAmount = QStringLiteral("cxGridDBBanded_tutar");
} // namespace

class TestNoteFileCollections : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;

    Dataset *collections() const { return f.dm->Tbl_Senet_Tahsilat; }

    // Finds the cell through the proxy, since the view shows the proxy while the dataset's current
    // record number indexes the source model. Return closes the editor and writes the text. If the
    // editor is not a QLineEdit, QVERIFY fails and returns from this helper only, so the calling
    // test goes on with its next line.
    void typeIntoCell(DataGrid *g, Dataset *ds, const QString &column, const QString &text)
    {
        QTableView *v = g->view();
        const QModelIndex idx =
            g->proxy()->mapFromSource(g->model()->index(ds->recNo(), g->columnIndex(column)));
        v->setCurrentIndex(idx);
        v->edit(idx);
        auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(idx));
        QVERIFY(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void gridLayout()
    {
        // ID 5 is dated March and ID 6 January, so M-1 being listed first shows the rows keep
        // insertion order rather than date order.
        f.seedNoteFile("ALİ", {}, {}, 1);
        f.execCompany("INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TARIH, TUTAR, TAHSILAT_NO) "
                      "VALUES (5, 1, '2026-03-01', 10, 'M-1')");
        f.execCompany("INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TARIH, TUTAR, TAHSILAT_NO) "
                      "VALUES (6, 1, '2026-01-01', 20, 'M-2')");
        TFRMANAFORM &w = f.open();
        DataGrid *g = w.collectionsGrid();
        QTableView *v = g->view();
        QCOMPARE(g->objectName(), QStringLiteral("cxGrid1"));
        QCOMPARE(v->objectName(), QStringLiteral("cxGrid1DBBandedTableView1"));
        QStringList captions;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c))
                captions << v->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions,
                 (QStringList{"", "Tahsilat No", "Tarih", "Para Birimi", "Tutar", "Notlar"}));
        // Creation order, not date order; the icon column takes no focus.
        const int cNo = g->columnIndex("cxGrid1DBBanded_tahsilat_no");
        QCOMPARE(v->model()->index(0, cNo).data().toString(), QStringLiteral("M-1"));
        QCOMPARE(v->model()->index(1, cNo).data().toString(), QStringLiteral("M-2"));
        QVERIFY(!(v->model()->index(0, 0).flags() & Qt::ItemIsEnabled));
        QVERIFY(!v->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(g->footerText("cxGrid1DBBanded_tahsilat_no"), QStringLiteral("Bakiye :"));
        // The amount footer sums both rows: 10 + 20 = 30, written with a comma decimal.
        QCOMPARE(g->footerText(kAmount), QStringLiteral("30,00"));
    }

    void balance_data()
    {
        QTest::addColumn<QList<double>>("notes");
        QTest::addColumn<QList<double>>("collected");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("total");
        // Balance is notes minus collections: 400 + 600 − 250 = 750, while the footer total counts
        // collections only.
        QTest::newRow("notes and collections")
            << QList<double>{400, 600} << QList<double>{250} << "750,00"
            << "250,00";
        // With no collection the balance stays empty, yet the collections footer shows zero.
        QTest::newRow("notes only") << QList<double>{1000} << QList<double>{} << ""
                                    << "0,00";
        QTest::newRow("collections only") << QList<double>{} << QList<double>{120.5, 30} << ""
                                          << "150,50";
        QTest::newRow("overpaid") << QList<double>{100} << QList<double>{250} << "-150,00"
                                  << "250,00";
        // Checks dot grouping and kuruş rounding: 1234567.89 + 0.11 − 0.01 = 1234567.99.
        QTest::newRow("thousands, kuruş")
            << QList<double>{1234567.89, 0.11} << QList<double>{0.01} << "1.234.567,99"
            << "0,01";
    }
    void balance()
    {
        QFETCH(QList<double>, notes);
        QFETCH(QList<double>, collected);
        QFETCH(QString, balance);
        QFETCH(QString, total);
        // File 1 has no notes and no collections and is current when the window opens, so the
        // first check expects an empty balance before moving to file 2.
        f.seedNoteFile("BOŞ", {}, {}, 1);
        f.seedNoteFile("ALİ", notes, collected, 2);
        TFRMANAFORM &w = f.open();
        QCOMPARE(w.balanceText(), QString()); // the first note file has neither
        // Moving the debtor dataset alone must refresh the balance, with no click in the list.
        QVERIFY(f.dm->Tbl_Senet_Borclu->locate("ID", 2));
        QCOMPARE(w.balanceText(), balance);
        QCOMPARE(w.collectionsGrid()->footerText(kAmount), total);
    }

    // Paid or not, whatever the currency: every note and every collection counts.
    void balanceCountsEverything()
    {
        f.seedNoteFile("ALİ", {}, {}, 1);
        f.execCompany("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, TUTAR, PARA_BIRIMI, ODENDI) "
                      "VALUES (1, 1, 500, 'TL', 1)");
        f.execCompany("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, TUTAR, PARA_BIRIMI, ODENDI) "
                      "VALUES (2, 1, 100, 'USD', 0)");
        f.execCompany("INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TUTAR, PARA_BIRIMI) "
                      "VALUES (1, 1, 50, 'EUR')");
        TFRMANAFORM &w = f.open();
        // The 500 TL paid note and the 100 USD unpaid one add up as plain numbers, minus the 50
        // EUR collection: 600 − 50 = 550.
        QCOMPARE(w.balanceText(), QStringLiteral("550,00"));
        f.dm->Tbl_Senet_Tutar->last();
        // Marking the last note paid leaves the balance as it was.
        w.markNotePaid();
        QCOMPARE(w.balanceText(), QStringLiteral("550,00"));
    }

    // A note amount typed into the notes grid shows in the balance at once.
    void noteAmountChangesBalance()
    {
        f.seedNoteFile("ALİ", {1000}, {250}, 1);
        TFRMANAFORM &w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.balanceText(), QStringLiteral("750,00"));
        // The typed text uses the display format and replaces the 1000 note: 1500.25 − 250 =
        // 1250.25.
        typeIntoCell(w.notesGrid(), f.dm->Tbl_Senet_Tutar, kNotesAmount, "1.500,25");
        QCOMPARE(w.balanceText(), QStringLiteral("1.250,25"));
        QCOMPARE(w.notesGrid()->footerText(kNotesAmount), QStringLiteral("1.500,25"));
        // Checked again after the event loop runs, so a later re-read cannot bring back the old
        // amount.
        QTRY_COMPARE(w.balanceText(), QStringLiteral("1.250,25")); // after the re-read too
        // A new note without an amount counts as nothing.
        w.addSingleNote();
        QCOMPARE(w.balanceText(), QStringLiteral("1.250,25"));
    }

    void addCollection()
    {
        const qint64 id = f.seedNoteFile("ALİ", {1000}, {250});
        TFRMANAFORM &w = f.open();
        // The seeded file holds one collection, so the button's new row makes two, dated today and
        // with every other field empty.
        w.findChild<QToolButton *>("cxButton6")->click();
        QCOMPARE(collections()->recordCount(), 2);
        QCOMPARE(collections()->value("SENET_BORCLU_ID").toLongLong(), id);
        QCOMPARE(collections()->value("TARIH").toDate(), QDate::currentDate());
        for (const char *empty : {"TUTAR", "PARA_BIRIMI", "NOTLAR", "TAHSILAT_NO"})
            QVERIFY2(!collections()->value(empty).isValid(), empty);
        QCOMPARE(collections()->state(), Dataset::State::Browse);
        QTableView *v = w.collectionsGrid()->view();
        // Focus goes to the new second row, on the amount column, ready for typing.
        QCOMPARE(v->currentIndex().row(), 1);
        QCOMPARE(v->currentIndex().column(), w.collectionsGrid()->columnIndex(kAmount));
        // A collection with no amount leaves the balance at 1000 − 250.
        QCOMPARE(w.balanceText(), QStringLiteral("750,00"));
        // Written, not committed: the save question will come.
        QCOMPARE(w.noteFileChanged(), 1);
        // Another connection still sees only the seeded row.
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), 1);
        w.action("dxBarButton63")->trigger(); // the menu twin
        QCOMPARE(collections()->recordCount(), 3);
        w.saveNoteFile();
        // Saving commits both added rows: 1 seeded + 2 added = 3.
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), 3);
    }

    void deleteCollection_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("balance");
        // Yes removes the 50 collection located below: 1000 − 100 = 900; No keeps both: 1000 − 150
        // = 850.
        QTest::newRow("Yes") << true << 1 << "900,00";
        QTest::newRow("No") << false << 2 << "850,00";
    }
    void deleteCollection()
    {
        QFETCH(bool, answer);
        QFETCH(int, left);
        QFETCH(QString, balance);
        f.seedNoteFile("ALİ", {1000}, {100, 50});
        TFRMANAFORM &w = f.open();
        QVERIFY(collections()->locate("TUTAR", 50.0));
        // The scripted answer is queued before the click, because the question appears inside the
        // click.
        f.msgs->enqueue(answer ? Messages::Yes : Messages::No);
        w.findChild<QToolButton *>("cxButton7")->click();
        QCOMPARE(f.msgs->texts(), QStringList{"Seçili Tahsilatı silmek istiyor musunuz?"});
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Dikkat"));
        QCOMPARE(f.msgs->shown().first().icon, Messages::Warning);
        QCOMPARE(collections()->recordCount(), left);
        QCOMPARE(w.balanceText(), balance);
    }

    // Deleting the last collection empties the balance; with none left the command warns.
    void deleteLastCollection()
    {
        f.seedNoteFile("ALİ", {1000}, {100});
        TFRMANAFORM &w = f.open();
        f.msgs->enqueue(Messages::Yes);
        // The menu action deletes the only collection; with none left the balance goes empty.
        w.action("dxBarButton64")->trigger();
        QCOMPARE(collections()->recordCount(), 0);
        QCOMPARE(w.balanceText(), QString());
        // A second delete on the empty grid only shows a warning.
        w.deleteCollection();
        QCOMPARE(f.msgs->texts().last(), QStringLiteral("Silinecek kayıt bulunamadı !"));
        QCOMPARE(f.msgs->shown().last().caption, QStringLiteral("Uyarı"));
        QCOMPARE(f.msgs->shown().last().kind, Messages::Kind::Warn);
        w.saveNoteFile();
        // The save commits the deletion, so no collection row is left in the database.
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), 0);
    }

    // Deleting the last note empties the balance as well.
    void deleteLastNote()
    {
        f.seedNoteFile("ALİ", {1000}, {100});
        TFRMANAFORM &w = f.open();
        QCOMPARE(w.balanceText(), QStringLiteral("900,00"));
        f.msgs->enqueue(Messages::Yes);
        w.deleteNote();
        QCOMPARE(w.balanceText(), QString());
        // With the note gone the balance is empty, but the collections footer still sums the
        // remaining 100.
        QCOMPARE(w.collectionsGrid()->footerText(kAmount), QStringLiteral("100,00"));
    }

    void cellEdits()
    {
        f.seedNoteFile("ALİ", {1000}, {100});
        TFRMANAFORM &w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeIntoCell(w.collectionsGrid(), collections(), kAmount, "333,33");
        QCOMPARE(w.noteFileChanged(), 1);
        // 1000 − 333.33 = 666.67 is shown at once, while the committed amount stays at the seeded
        // 100.
        QCOMPARE(w.balanceText(), QStringLiteral("666,67"));
        // Casting cents to bigint compares the amount exactly, without a floating point match.
        QCOMPARE(f.committed("select cast(TUTAR * 100 as bigint) from SENET_TAHSILAT").toLongLong(),
                 10000);
        typeIntoCell(w.collectionsGrid(), collections(), "cxGrid1DBBanded_tahsilat_no", "M-7");
        // The number edit can land after the call returns, so the value is polled.
        QTRY_COMPARE(collections()->value("TAHSILAT_NO").toString(), QStringLiteral("M-7"));
        w.saveNoteFile();
        QCOMPARE(f.committed("select cast(TUTAR * 100 as bigint) from SENET_TAHSILAT").toLongLong(),
                 33333);
        QCOMPARE(f.committed("select TAHSILAT_NO from SENET_TAHSILAT").toString(),
                 QStringLiteral("M-7"));
    }

    // Moving to another note file re-reads both grids and both footers.
    void followsTheCurrentNoteFile()
    {
        f.seedNoteFile("ALİ", {1000}, {100}, 1);
        f.seedNoteFile("VELİ", {300, 300}, {}, 2);
        f.seedNoteFile("CAN", {10}, {5, 5}, 3);
        TFRMANAFORM &w = f.open();
        QTableView *list = w.noteFileList()->view();
        // The list is sorted by debtor name: ALİ 1000 − 100 = 900; CAN 10 − 5 − 5 = 0; VELİ has
        // notes but no collection, so the text is empty.
        const QStringList expected = {"900,00", "0,00", ""}; // ALİ, CAN, VELİ by name
        for (int r = 0; r < 3; ++r) {
            list->setCurrentIndex(list->model()->index(r, 1));
            QCOMPARE(w.balanceText(), expected[r]);
        }
        // The loop ends on VELİ, whose two notes give the record count in the notes grid footer.
        QCOMPARE(w.notesGrid()->footerText("cxGridDBBanded_Takip_No"), QStringLiteral("Kayıt : 2"));
    }
};

QTEST_MAIN(TestNoteFileCollections)
#include "test_notefile_collections.moc"
