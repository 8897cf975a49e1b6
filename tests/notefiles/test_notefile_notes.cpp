// The notes grid of the main window and its commands: single note, copy, delete, delete all,
// paid, unpaid and cell edits posted at once.
#include "test_notefile_fixture.h"

#include "notefiles/TaksitGirisi.h"
#include "widgets/celleditors.h"
#include "widgets/datagrid.h"
#include "widgets/gridmodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace ks;

namespace {
// Object names of the amount and tracking-number columns. columnIndex and footerText find columns
// by these exact names, so they must match the grid's own column names.
const QString kAmount = QStringLiteral("cxGridDBBanded_tutar");
const QString kTracking = QStringLiteral("cxGridDBBanded_Takip_No");
} // namespace

// Qt Test case for the notes grid. QtTest calls init before and cleanup after every test function
// and every data row, so each test starts from a fresh fixture and an empty message log.
class TestNoteFileNotes : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;

    // Dataset behind the notes grid, taken from the fixture's data module. Tests read its current
    // record to see what a command did without going through the grid's formatted text.
    Dataset *notes() const { return f.dm->Tbl_Senet_Tutar; }

    // The grid cell of the current note in a column.
    QModelIndex cell(TFRMANAFORM &w, const QString &column)
    {
        // Column numbers are looked up by object name rather than fixed, so the helpers keep
        // working if columns are added or moved.
        DataGrid *g = w.notesGrid();
        const int c = g->columnIndex(column);
        // The source row is taken to be the dataset's current record number. Mapping it through
        // the proxy gives the index in the coordinates the view uses, which is what
        // setCurrentIndex and edit expect.
        return g->proxy()->mapFromSource(g->model()->index(notes()->recNo(), c));
    }

    // Opens the cell's editor, types the text and presses Enter.
    void typeIntoCell(TFRMANAFORM &w, const QString &column, const QString &text)
    {
        QTableView *v = w.notesGrid()->view();
        const QModelIndex idx = cell(w, column);
        // The cell is made current before edit() so that the Enter pressed below acts on, and
        // moves on from, this cell.
        v->setCurrentIndex(idx);
        v->edit(idx);
        // indexWidget returns the editor that edit() opened. A null result means the cell did not
        // open for editing, and the QVERIFY that follows fails.
        auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(idx));
        QVERIFY(editor);
        editor->setText(text);
        // Enter makes the delegate hand the text to the grid, which either posts it or refuses it
        // with a warning; the tests then check which of the two happened.
        QTest::keyClick(editor, Qt::Key_Return);
    }

private Q_SLOTS:
    // setUp before and tearDown after each test keep one test's databases and window from leaking
    // into the next.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void gridLayout()
    {
        // The note file starts with no notes. The rows inserted below use SENET_BORCLU_ID 3, the
        // same number as the last argument here.
        const qint64 id = f.seedNoteFile("ALİ", {}, {}, 3);
        // Created in this order, maturities out of order: the grid keeps creation order.
        f.execCompany("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, TUTAR, ODENDI, "
                      "YAZDIR, TAKIP_NO) VALUES (11, 3, '2026-05-01', 1250.5, 1, 'True', 'A')");
        f.execCompany("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, TUTAR, ODENDI, "
                      "YAZDIR, TAKIP_NO) VALUES (12, 3, '2026-01-01', 1000, 0, 'False', 'B')");
        // YAZDIR is left out of this insert, so the third note stores no print flag at all; this
        // is the case the third entry of checks covers.
        f.execCompany("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, TUTAR, ODENDI, "
                      "TAKIP_NO) VALUES (13, 3, '2026-03-01', 0.29, 0, 'C')");
        // The seeded ID is not needed, because the notes are inserted by raw SQL against the known
        // owner 3.
        Q_UNUSED(id);
        TFRMANAFORM &w = f.open();
        DataGrid *g = w.notesGrid();
        QTableView *v = g->view();
        QCOMPARE(g->objectName(), QStringLiteral("cxGrid4"));
        QCOMPARE(v->objectName(), QStringLiteral("cxGrid4DBBandedTableView2"));
        QCOMPARE(v->horizontalHeader()->height(), 23);
        QStringList captions, hidden;
        // Captions are split by visibility, in model column order, so both lists also check the
        // order of the columns.
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            const QString cap = v->model()->headerData(c, Qt::Horizontal).toString();
            (v->isColumnHidden(c) ? hidden : captions) << cap;
        }
        // Eight visible columns; the last one has an empty caption.
        QCOMPARE(captions, (QStringList{"Yazdır", "Takip No", "Tarih", "Vade Tarihi", "Para Birimi",
                                        "Tutar", "Notlar", ""}));
        QCOMPARE(hidden, (QStringList{"ID", "Senet No"}));
        QStringList order, amounts, checks;
        QList<bool> paid;
        const int cTrack = g->columnIndex(kTracking), cAmount = g->columnIndex(kAmount);
        const int cCheck = g->columnIndex("cxGrid4DBBandedTableView2Column1");
        const int cPaid = g->columnIndex("cxGridDBBanded_odendi");
        for (int r = 0; r < v->model()->rowCount(); ++r) {
            order << v->model()->index(r, cTrack).data().toString();
            amounts << v->model()->index(r, cAmount).data().toString();
            // The print flag is read through CheckStateRole, the role a check box column reports,
            // and not through the display text.
            checks << (v->model()->index(r, cCheck).data(Qt::CheckStateRole).toInt() == Qt::Checked
                           ? "x"
                           : "-");
            // Row 0 is the paid note (ODENDI 1). Each row's icon cacheKey is compared with row
            // 0's: row 0 matches itself, and the unpaid notes B and C carry a different icon,
            // giving true, false, false.
            paid
                << (v->model()
                        ->index(r, cPaid)
                        .data(Qt::DecorationRole)
                        .value<QIcon>()
                        .cacheKey() ==
                    v->model()->index(0, cPaid).data(Qt::DecorationRole).value<QIcon>().cacheKey());
        }
        QCOMPARE(order, (QStringList{"A", "B", "C"}));
        // Cells use Turkish grouping with a trailing space. For example 1250.5 shows as "1.250,50
        // " and 0.29 as "0,29 ".
        QCOMPARE(amounts, (QStringList{"1.250,50 ", "1.000,00 ", "0,29 "}));
        QCOMPARE(checks, (QStringList{"x", "-", "-"})); // an empty flag shows clear
        QCOMPARE(paid, (QList<bool>{true, false, false}));
        QVERIFY(!(v->model()->index(0, cPaid).flags() & Qt::ItemIsEditable));
        // The paid column is neither editable nor enabled, so it only shows an icon and cannot be
        // changed in place.
        QVERIFY(!(v->model()->index(0, cPaid).flags() & Qt::ItemIsEnabled));
        QVERIFY(v->model()->index(0, cCheck).flags() & Qt::ItemIsUserCheckable);
        QVERIFY(v->model()->index(0, cAmount).flags() & Qt::ItemIsEditable);
        QVERIFY(v->model()->index(0, cAmount).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        QCOMPARE(g->footerText(kTracking), QStringLiteral("Kayıt : 3"));
        // The footer sums every note whether paid or not: 1250.50 + 1000 + 0.29 = 2250.79, shown
        // as "2.250,79" with no trailing space.
        QCOMPARE(g->footerText(kAmount), QStringLiteral("2.250,79"));
    }

    void singleNote()
    {
        const qint64 id = f.seedNoteFile("ALİ", {100});
        TFRMANAFORM &w = f.open();
        // Switching to page 1 first makes the command's switch back to page 0 observable.
        w.upperPages()->setCurrentIndex(1);
        w.findChild<QAction *>("ekliSenetEkle1")->trigger();
        QCOMPARE(w.upperPages()->currentIndex(), 0);
        // One seeded note of 100 plus the new one.
        QCOMPARE(notes()->recordCount(), 2);
        QCOMPARE(notes()->value("SENET_BORCLU_ID").toLongLong(), id);
        QCOMPARE(notes()->value("ODENDI").toInt(), 0);
        QCOMPARE(notes()->value("KAYIT_TARIHI").toDate(), QDate::currentDate());
        QCOMPARE(notes()->value("YAZDIR").toString(), QStringLiteral("True"));
        // Each listed field of the new note must be NULL, that is an invalid QVariant. The field
        // name is the failure message.
        for (const char *empty :
             {"VADE_TARIHI", "TUTAR", "PARA_BIRIMI", "NOTLAR", "TAKIP_NO", "SENET_NO"})
            QVERIFY2(!notes()->value(empty).isValid(), empty);
        // Written at once inside the unit of work; the grid sits on the new note, last.
        QCOMPARE(notes()->state(), Dataset::State::Browse);
        // Only the seeded note is committed. The new row is written inside the open unit of work
        // but not committed yet, which is why noteFileChanged reads 1 below.
        QCOMPARE(f.committedCount("SENET_TUTAR"), 1);
        QTableView *v = w.notesGrid()->view();
        // Row 1 is the last row, so the view follows the dataset onto the note just added.
        QCOMPARE(v->currentIndex().row(), 1);
        QCOMPARE(w.notesGrid()->footerText(kTracking), QStringLiteral("Kayıt : 2"));
        // Uncommitted work: the save question will come.
        QCOMPARE(w.noteFileChanged(), 1);
        // The menu twin does the same.
        w.action("dxBarButton4")->trigger();
        // A third note, this time from the toolbar button.
        QCOMPARE(notes()->recordCount(), 3);
    }

    // Commands that would write notes for no note file say so instead.
    void noCurrentNoteFile_data()
    {
        QTest::addColumn<QString>("component");
        QTest::newRow("Senet Ekle (Tek Senet)") << "dxBarButton4";
        QTest::newRow("Senet Ekle (Sıralı Senet)") << "dxBarButton6";
        QTest::newRow("Senet Ödendi") << "dxBarButton61";
        QTest::newRow("Ödenmedi") << "cxButton9";
        QTest::newRow("Tahsilat Ekle") << "dxBarButton63";
    }
    void noCurrentNoteFile()
    {
        QFETCH(QString, component);
        // No note file is seeded, so no note file is current when the window opens.
        TFRMANAFORM &w = f.open();
        int plans = 0;
        // The instalment plan dialog is replaced by a counter, so "Sıralı Senet" can be checked
        // without a modal dialog blocking the test.
        w.setOpenInstalmentPlan([&] { ++plans; });
        w.runCommand(component);
        // Exactly one warning per command; nothing is added, and no plan is opened.
        QCOMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Uyarı"));
        QCOMPARE(plans, 0);
        QCOMPARE(notes()->recordCount(), 0);
        QCOMPARE(f.dm->Tbl_Senet_Tahsilat->recordCount(), 0);
        QCOMPARE(f.committed("select count(*) from SENET_TUTAR").toInt(), 0);
        // Saving afterwards commits nothing, because the command left no pending rows behind.
        w.saveNoteFile();
        QCOMPARE(f.committedCount("SENET_TUTAR"), 0);
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), 0);
    }

    // A plan of 12.000,00 over 12 notes with 1.000,00 down: the notes hold the whole amount
    // (the down payment a paid note of its own, not to print), the collections the down
    // payment, so the balance is what is owed: 11.000,00. The plan is uncommitted work, so
    // "Kayıt Ekle" asks the save question first.
    void planWithDownPayment()
    {
        const qint64 id = f.seedNoteFile("ALİ");
        TFRMANAFORM &w = f.open();
        // This hook runs the real plan dialog inside the command, filling it as a user would.
        w.setOpenInstalmentPlan([&] {
            TFrm_Taksit_Giris plan(f.ctx, &w);
            plan.show();
            // Select-all, delete, then insert replaces whatever default the editor held, the way
            // typing over a selection does.
            auto fill = [&](PlanInput input, const QString &text) {
                QLineEdit *e = plan.editor(input);
                e->selectAll();
                e->del();
                e->insert(text);
            };
            fill(PlanInput::IssueDate, "01.03.2026");
            fill(PlanInput::Amount, "12.000,00");
            fill(PlanInput::DownPayment, "1.000,00");
            fill(PlanInput::StartDate, "01.04.2026");
            fill(PlanInput::Count, "12");
            plan.save();
            // Accepted means the dialog found the input valid and handed the plan back to the main
            // window.
            QCOMPARE(plan.result(), int(QDialog::Accepted));
        });
        w.action("dxBarButton6")->trigger();
        QVERIFY(f.msgs->shown().isEmpty());
        // Thirteen notes: twelve instalments plus the down payment as a note of its own.
        QCOMPARE(notes()->recordCount(), 13);
        QCOMPARE(w.notesGrid()->footerText(kAmount), QStringLiteral("12.000,00"));
        QCOMPARE(w.collectionsGrid()->footerText("cxGrid1DBBandedTableView1_Tutar"),
                 QStringLiteral("1.000,00"));
        // Balance = 12.000,00 in notes − 1.000,00 collected = 11.000,00.
        QCOMPARE(w.balanceText(), QStringLiteral("11.000,00"));
        // The down payment comes first, in creation order.
        QCOMPARE(w.notesGrid()
                     ->view()
                     ->model()
                     ->index(0, w.notesGrid()->columnIndex("cxGridDBBanded_Notlar"))
                     .data()
                     .toString(),
                 QStringLiteral("PEŞİNAT"));
        QCOMPARE(w.noteFileChanged(), 1);
        // Nothing is committed yet, because the seeded file had no notes and the plan is still
        // pending.
        QCOMPARE(f.committedCount("SENET_TUTAR"), 0);

        // The Yes is queued before addNoteFile because that call asks the save question modally
        // and takes its answer from the queue.
        f.msgs->enqueue(Messages::Yes);
        w.addNoteFile();
        QCOMPARE(f.msgs->texts(),
                 QStringList{"Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"});
        QCOMPARE(f.committedCount(QString("SENET_TUTAR where SENET_BORCLU_ID = %1").arg(id)), 13);
        QCOMPARE(
            f.committed("select NOTLAR || '|' || ODENDI || '|' || YAZDIR || '|' || TUTAR || '|' "
                        "|| VADE_TARIHI from SENET_TUTAR where ID = (select min(ID) from "
                        "SENET_TUTAR)")
                .toString(),
            QStringLiteral("PEŞİNAT|1|False|1000.00|2026-03-01"));
        // Unpaid printable notes total 11000.00. Times 100 and cast to bigint, that is 1100000,
        // compared exactly without floating point.
        QCOMPARE(f.committed("select cast(sum(TUTAR) * 100 as bigint) from SENET_TUTAR where "
                             "ODENDI = 0 and YAZDIR = 'True'")
                     .toLongLong(),
                 1100000);
        QCOMPARE(f.committed("select NOTLAR || '|' || TUTAR from SENET_TAHSILAT").toString(),
                 QStringLiteral("PEŞİNAT|1000.00"));
        // The balance list says the same.
        Dataset *bal = f.dm->Tbl_Bakiye_Listesi;
        // Closing and reopening re-reads the balance list, so it reflects what was just committed.
        bal->close();
        bal->open();
        QVERIFY(bal->locate("ID", id));
        // asCents gives 1100000, the same 11.000,00 as the window's balance.
        QCOMPARE(bal->fieldByName("BAKIYE").asCents(), qint64(1100000));
    }

    void instalmentPlanOpensForTheCurrentNoteFile()
    {
        f.seedNoteFile("ALİ");
        TFRMANAFORM &w = f.open();
        int plans = 0;
        w.setOpenInstalmentPlan([&] { ++plans; });
        w.action("dxBarButton6")->trigger();
        // The toolbar button and its menu twin both open the plan, so the counter reaches 2.
        w.action("SralSenetEkle1")->trigger();
        QCOMPARE(plans, 2);
        QVERIFY(f.msgs->shown().isEmpty());
    }

    void copyKeepsEverythingButKeyAndRemark()
    {
        f.seedNoteFile("ALİ", {}, {}, 4);
        // The test treats this row's ID as 40, as the ID <> 40 filter below shows. The copy draws
        // a later generator value, so its ID is above 40.
        f.execCompany(
            "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, KAYIT_TARIHI, "
            "TUTAR, SENET_NO, PARA_BIRIMI, NOTLAR, ODENDI, TAKIP_NO, YAZDIR) VALUES ("
            "GEN_ID(GEN_SENET_TUTAR_ID, 40), 4, "
            "'2026-07-31', '2026-01-02', 1234.57, 'S-9', 'USD', 'TAKSİTLER: 2.TAKSİT', 1, "
            "'T-77', 'False')");
        TFRMANAFORM &w = f.open();
        // cxButton10 copies the current note, which is the only note.
        w.findChild<QToolButton *>("cxButton10")->click();
        QCOMPARE(notes()->recordCount(), 2);
        QVERIFY(notes()->value("ID").toInt() > 40);
        // The grid moves onto the copy, the last row.
        QCOMPARE(w.notesGrid()->view()->currentIndex().row(), 1);
        w.saveNoteFile();
        // Selects the copy: the only row whose ID is not 40.
        const QString copy = QStringLiteral("from SENET_TUTAR where ID <> 40");
        QCOMPARE(f.committed("select SENET_BORCLU_ID " + copy).toInt(), 4);
        QCOMPARE(f.committed("select VADE_TARIHI " + copy).toDate(), QDate(2026, 7, 31));
        QCOMPARE(f.committed("select KAYIT_TARIHI " + copy).toDate(), QDate(2026, 1, 2));
        QCOMPARE(f.committed("select cast(TUTAR * 100 as integer) " + copy).toInt(), 123457);
        QCOMPARE(f.committed("select SENET_NO " + copy).toString(), QStringLiteral("S-9"));
        QCOMPARE(f.committed("select PARA_BIRIMI " + copy).toString(), QStringLiteral("USD"));
        QCOMPARE(f.committed("select ODENDI " + copy).toInt(), 1);
        QCOMPARE(f.committed("select TAKIP_NO " + copy).toString(), QStringLiteral("T-77"));
        QCOMPARE(f.committed("select YAZDIR " + copy).toString(), QStringLiteral("False"));
        // Every field carries over except the key and NOTLAR, which the copy leaves NULL.
        QVERIFY(!f.committed("select NOTLAR " + copy).isValid());
    }

    void copyWithoutNotesDoesNothing()
    {
        f.seedNoteFile("ALİ");
        TFRMANAFORM &w = f.open();
        // With no notes, the copy does nothing and shows no message.
        w.copyNote();
        QCOMPARE(notes()->recordCount(), 0);
        QVERIFY(f.msgs->shown().isEmpty());
    }

    void deleteNotes_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("left");
        // Each command is reached through two components, one per row. "left" is how many of ALİ's
        // three notes remain.
        QTest::newRow("current, Yes") << "SeiliSenediSil1"
                                      << "Seçili Senedi silmek istiyor musunuz?" << true << 2;
        QTest::newRow("current, No") << "dxBarButton15"
                                     << "Seçili Senedi silmek istiyor musunuz?" << false << 3;
        QTest::newRow("all, Yes") << "mnSil1"
                                  << "Tüm senetleri silmek istiyor musunuz?" << true << 0;
        QTest::newRow("all, No") << "dxBarButton60"
                                 << "Tüm senetleri silmek istiyor musunuz?" << false << 3;
    }
    void deleteNotes()
    {
        QFETCH(QString, component);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        QFETCH(int, left);
        // ALİ gets three notes and one collection under owner 1, and VELİ one note under owner 2,
        // as the counts checked below expect.
        f.seedNoteFile("ALİ", {100, 200, 300}, {75}, 1);
        f.seedNoteFile("VELİ", {400}, {}, 2);
        TFRMANAFORM &w = f.open();
        // The answer is queued before the command because the question is modal.
        f.msgs->enqueue(answer ? Messages::Yes : Messages::No);
        w.runCommand(component);
        QCOMPARE(f.msgs->texts(), QStringList{question});
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Dikkat"));
        QCOMPARE(f.msgs->shown().first().icon, Messages::Warning);
        QCOMPARE(notes()->recordCount(), left);
        // The footer record count follows the deletion immediately.
        QCOMPARE(w.notesGrid()->footerText(kTracking), QStringLiteral("Kayıt : %1").arg(left));
        // Saving commits the deletes, so the committed counts show their effect.
        w.saveNoteFile();
        // Only this note file's notes; its collections and the other note file stay.
        QCOMPARE(f.committedCount("SENET_TUTAR where SENET_BORCLU_ID = 1"), left);
        QCOMPARE(f.committedCount("SENET_TUTAR where SENET_BORCLU_ID = 2"), 1);
        QCOMPARE(f.committedCount("SENET_TAHSILAT where SENET_BORCLU_ID = 1"), 1);
    }

    void deleteWithoutNotesWarns()
    {
        f.seedNoteFile("ALİ");
        TFRMANAFORM &w = f.open();
        // Both delete commands warn instead of asking when the grid is empty.
        w.deleteNote();
        w.deleteAllNotes();
        QCOMPARE(f.msgs->texts(),
                 (QStringList{"Silinecek kayıt bulunamadı !", "Silinecek kayıt bulunamadı !"}));
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Uyarı"));
        QCOMPARE(f.msgs->shown().first().kind, Messages::Kind::Warn);
    }

    void paidAndUnpaid()
    {
        f.seedNoteFile("ALİ", {100, 200}, {}, 1);
        TFRMANAFORM &w = f.open();
        // last() puts the cursor on the 200 note, so the paid mark is tested away from the first
        // row.
        notes()->last();
        const int id = notes()->value("ID").toInt();
        w.findChild<QToolButton *>("cxButton8")->click(); // Ödendi
        QCOMPARE(notes()->value("ODENDI").toInt(), 1);
        // The cursor stays on the same note after the mark.
        QCOMPARE(notes()->value("ID").toInt(), id);
        QCOMPARE(notes()->value("YAZDIR").toString(), QStringLiteral("True"));
        QVERIFY(f.msgs->shown().isEmpty());
        QCOMPARE(w.noteFileChanged(), 1); // the mark is not committed yet
        w.saveNoteFile();
        // Saving commits the mark and lowers the flag.
        QCOMPARE(w.noteFileChanged(), 0);
        QCOMPARE(f.committedCount("SENET_TUTAR where ODENDI = 1"), 1);
        QCOMPARE(
            f.committed(QString("select ODENDI from SENET_TUTAR where ID = %1").arg(id)).toInt(),
            1);
        // locate puts the cursor back on the marked note, because the unpaid command acts on the
        // current note.
        QVERIFY(notes()->locate("ID", id));
        w.action("dxBarButton62")->trigger(); // Senet Ödenmedi
        w.saveNoteFile();
        QCOMPARE(f.committedCount("SENET_TUTAR where ODENDI = 1"), 0);
        // The note is unpaid again and its print flag is still True.
        QCOMPARE(f.committedCount("SENET_TUTAR where TUTAR = 200 and YAZDIR = 'True'"), 1);
    }

    // A cell edit is written at once, the notes re-read, and the changed flag raised; amounts
    // reach the database exact to the kuruş.
    void cellEdits_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("stored");
        // Turkish grouping: "1.234,57" becomes 1234.57, and cast(TUTAR * 100 as bigint) gives
        // 123457, an exact check to the kuruş.
        QTest::newRow("amount") << kAmount << "1.234,57"
                                << "cast(TUTAR * 100 as bigint)"
                                << "123457";
        QTest::newRow("amount, kuruş") << kAmount << "0,29"
                                       << "cast(TUTAR * 100 as bigint)"
                                       << "29";
        // Without grouping dots, 9876543,21 is also accepted, giving 987654321.
        QTest::newRow("amount, large") << kAmount << "9876543,21"
                                       << "cast(TUTAR * 100 as bigint)"
                                       << "987654321";
        // 29 February of the leap year 2028 must be accepted and stored as that date.
        QTest::newRow("maturity") << "cxGridDBBanded_vade_tarih"
                                  << "29.02.2028"
                                  << "VADE_TARIHI"
                                  << "2028-02-29";
        QTest::newRow("tracking number") << kTracking << "TK-1"
                                         << "TAKIP_NO"
                                         << "TK-1";
        QTest::newRow("currency") << "cxGridDBBanded_para_birimi"
                                  << "EUR"
                                  << "PARA_BIRIMI"
                                  << "EUR";
    }
    void cellEdits()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, sql);
        QFETCH(QString, stored);
        f.seedNoteFile("ALİ", {100}, {}, 1);
        TFRMANAFORM &w = f.open();
        // The window must be active so that the keys typed into the editor reach it.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The committed value before the edit, which must still be in place until the save.
        const QVariant before = f.committed("select " + sql + " from SENET_TUTAR");
        typeIntoCell(w, column, typed);
        QVERIFY(f.msgs->shown().isEmpty());
        QCOMPARE(w.noteFileChanged(), 1);
        QCOMPARE(notes()->state(), Dataset::State::Browse);
        // The edit is written but not committed; the committed value is unchanged.
        QCOMPARE(f.committed("select " + sql + " from SENET_TUTAR"), before); // not yet committed
        // QTRY_COMPARE runs the event loop until the count matches, giving the re-read of the
        // notes time to finish.
        QTRY_COMPARE(notes()->recordCount(), 1);                              // re-read
        w.saveNoteFile();
        QVariant v = f.committed("select " + sql + " from SENET_TUTAR");
        // Dates are formatted as ISO explicitly so the comparison does not depend on how QVariant
        // turns a date into text.
        QCOMPARE(v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString(),
                 stored);
    }

    void refusedInputChangesNothing_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        // A number with a letter in it, and 31 February, are both refused.
        QTest::newRow("amount") << kAmount << "12a";
        QTest::newRow("date") << "cxGridDBBanded_vade_tarih"
                              << "31.02.2026";
    }
    void refusedInputChangesNothing()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        f.seedNoteFile("ALİ", {100}, {}, 1);
        TFRMANAFORM &w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeIntoCell(w, column, typed);
        // One warning; the flag stays down and the record keeps the seeded 100 and 15.01.2026.
        QCOMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(f.msgs->shown().first().kind, Messages::Kind::Warn);
        QCOMPARE(w.noteFileChanged(), 0);
        QCOMPARE(notes()->value("TUTAR").toDouble(), 100.0);
        QCOMPARE(notes()->value("VADE_TARIHI").toDate(), QDate(2026, 1, 15));
    }

    // Ticking stores "True", clearing stores "False"; the paid icon takes no edits.
    void printFlagCheckBox()
    {
        f.seedNoteFile("ALİ", {100}, {}, 1);
        TFRMANAFORM &w = f.open();
        const QModelIndex check = cell(w, "cxGrid4DBBandedTableView2Column1");
        QAbstractItemModel *m = w.notesGrid()->view()->model();
        // setData is called on the model directly, the same path a check box click takes.
        QVERIFY(m->setData(check, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(notes()->value("YAZDIR").toString(), QStringLiteral("False"));
        QCOMPARE(w.noteFileChanged(), 1);
        QVERIFY(m->setData(cell(w, "cxGrid4DBBandedTableView2Column1"), Qt::Checked,
                           Qt::CheckStateRole));
        QCOMPARE(notes()->value("YAZDIR").toString(), QStringLiteral("True"));
        // setData on the paid column returns false and leaves ODENDI at 0.
        QVERIFY(!m->setData(cell(w, "cxGridDBBanded_odendi"), 1));
        QCOMPARE(notes()->value("ODENDI").toInt(), 0);
    }

    // Enter takes the cell and moves on to the next one, passing over the paid icon.
    void enterMovesToTheNextCell()
    {
        f.seedNoteFile("ALİ", {100, 200}, {}, 1);
        TFRMANAFORM &w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The first note is made current so that cell() points at row 0.
        notes()->first();
        QTableView *v = w.notesGrid()->view();
        v->setCurrentIndex(cell(w, kTracking));
        v->edit(v->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(v->currentIndex()));
        QVERIFY(editor);
        // Enter with the text unchanged still moves on. Tarih follows Takip No in the captions,
        // and an editor opens there at once.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(v->currentIndex().column(), w.notesGrid()->columnIndex("cxGridDBBanded_tarihi"));
        QVERIFY(v->indexWidget(v->currentIndex()));
    }

    // A new note typed through as the user does, the event loop running between the keys (each
    // Enter posts the cell and re-reads the notes): every value lands in its own cell and the
    // cursor goes on along the row, then to the next row.
    void typingANoteThrough_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("dotted date") << "15.03.2026"
                                     << "TL"
                                     << "1.234,50" << qint64(123450);
        // The expected date comes from parseCellDate, so the test checks that the grid stores what
        // that parser yields for both spellings. "75" is 7500 kuruş.
        QTest::newRow("digits only") << "01042026"
                                     << "EUR"
                                     << "75" << qint64(7500);
    }
    void typingANoteThrough()
    {
        QFETCH(QString, date);
        QFETCH(QString, currency);
        QFETCH(QString, amount);
        QFETCH(qint64, cents);
        f.seedNoteFile("ALİ", {100}, {}, 1);
        TFRMANAFORM &w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // A new note is added; the cursor starts on its maturity cell.
        w.findChild<QAction *>("ekliSenetEkle1")->trigger();
        QTableView *v = w.notesGrid()->view();
        const auto column = [&](const char *name) { return w.notesGrid()->columnIndex(name); };
        QCOMPARE(v->currentIndex().column(), column("cxGridDBBanded_vade_tarih"));
        // Each key goes to whatever has the focus at that moment, as on the keyboard.
        const auto type = [&](const QString &text) {
            // Each key is sent to whichever widget has the focus at that moment, so a key landing
            // on a cell that is not yet being edited can open its editor, as on a real keyboard.
            for (const QChar ch : text)
                QTest::keyClicks(QApplication::focusWidget(), QString(ch));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The short wait lets the queued post and re-read run before the next value is typed.
            QTest::qWait(20);
        };
        type(date);
        QCOMPARE(v->currentIndex().column(), column("cxGridDBBanded_para_birimi"));
        QVERIFY(v->indexWidget(v->currentIndex()));
        type(currency);
        QCOMPARE(v->currentIndex().column(), column("cxGridDBBanded_tutar"));
        QVERIFY(v->indexWidget(v->currentIndex()));
        type(amount);
        QCOMPARE(v->currentIndex().column(), column("cxGridDBBanded_Notlar"));
        QVERIFY(f.msgs->shown().isEmpty());
        QCOMPARE(notes()->value("VADE_TARIHI").toDate(), parseCellDate(date).date);
        QCOMPARE(notes()->value("PARA_BIRIMI").toString(), currency);
        // qRound64 removes floating-point error. For example 1234.5 × 100 gives 123450.
        QCOMPARE(qRound64(notes()->value("TUTAR").toDouble() * 100), cents);
        // The new note is the second record, after the seeded one.
        QCOMPARE(notes()->recNo(), 1);
        // Past the last cell of the row Enter goes on to the next row's first cell.
        notes()->first();
        v->setCurrentIndex(cell(w, "cxGridDBBanded_Notlar"));
        // From Notlar, the last cell, Enter wraps to row 1's first column, the print check.
        QTest::keyClick(v, Qt::Key_Return);
        QCOMPARE(v->currentIndex().row(), 1);
        QCOMPARE(v->currentIndex().column(), column("cxGrid4DBBandedTableView2Column1"));
    }

    // Text the grid refuses stays in its cell with the focus, to be corrected there.
    void refusedTextStaysInTheCell()
    {
        f.seedNoteFile("ALİ", {100}, {}, 1);
        TFRMANAFORM &w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The refused text opens one warning and keeps the editor open with "12a" in it.
        typeIntoCell(w, kAmount, QStringLiteral("12a"));
        QCOMPARE(f.msgs->shown().size(), 1);
        QTableView *v = w.notesGrid()->view();
        auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(v->currentIndex()));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("12a"));
        QCOMPARE(v->currentIndex().column(), w.notesGrid()->columnIndex(kAmount));
        // Corrected in place; Enter now posts 12 with no second warning.
        editor->setText(QStringLiteral("12"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);
        QCOMPARE(notes()->value("TUTAR").toDouble(), 12.0);
        QCOMPARE(f.msgs->shown().size(), 1);
    }
};

QTEST_MAIN(TestNoteFileNotes)
#include "test_notefile_notes.moc"
