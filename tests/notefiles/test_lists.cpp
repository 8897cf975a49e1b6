// The lower list tabs of the main window: due-tab filters, the filter row on the datasets,
// record search, jumping to a note file, incremental search and the spreadsheet export.
#include "notefiles/listfilters.h"
#include "platform/xlsreader.h"
#include "test_notefile_fixture.h"
#include "tests/support/testservices.h"
#include "widgets/datagrid.h"
#include "widgets/gridbars.h"
#include "widgets/gridexport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace ks;
using namespace ks::test;

namespace {

// Column names are this prefix plus the field, as in kDue + "BORCLU"; kDue is used with the due
// tab grid and kAll with the all-notes grid.
const QString kDue = QStringLiteral("cxGrid5DBBandedTableView3");
const QString kAll = QStringLiteral("cxGrid6DBBandedTableView4");

// One entry per seeded SENET_TUTAR row, in insertion order: file is SENET_BORCLU_ID, and paid is
// the ODENDI value, 0 or 1. Expected row counts are computed from this list.
struct Note
{
    int file;
    QDate due;
    int paid;
};

} // namespace

class TestLists : public QObject
{
    Q_OBJECT

    MainWindowFixture f;
    // Holds the path function for the export's file choice. It is a member so that it outlives the
    // button click, and cleanup resets it.
    std::unique_ptr<test::FunctionFiles> xlsFiles;
    // Lives for the whole run, so exported files pile up across tests; exportCancelledOrUnwritable
    // compares folder listings before and after for that reason.
    QTemporaryDir m_out;
    QList<Note> m_notes;
    // Read once, so seeding and the expected period counts use the same day.
    const QDate m_today = QDate::currentDate();

    // Three note files, notes spread around today, some paid.
    TFRMANAFORM &openSeeded()
    {
        // Debtor ids 1 to 3. Two names start with "Ahmet" in different case, for the pattern and
        // case tests.
        f.seedNoteFile("AHMET YILMAZ", {}, {}, 1);
        f.seedNoteFile("MEHMET ÖZ", {}, {}, 2);
        f.seedNoteFile("Ahmet Kaya", {}, {}, 3);
        const QDate t = m_today;
        // Notes 1 and 2 are due today, and only note 1 is unpaid. Per debtor: file 1 has three
        // notes, file 2 has three (one paid) and file 3 has two (one paid).
        m_notes = {{1, t, 0},
                   {1, t, 1},
                   {2, t.addDays(-1), 0},
                   {2, t.addDays(1), 0},
                   {3, t.addDays(7), 1},
                   {3, t.addMonths(1), 0},
                   {1, t.addYears(1), 0},
                   {2, t.addDays(-40), 1}};
        // Ids follow m_notes from 1. TUTAR is 100.25 times the id with two decimals, so id 3 gives
        // 300.75, and TAKIP_NO becomes "T3".
        int id = 0;
        for (const Note &n : std::as_const(m_notes)) {
            ++id;
            f.execCompany(
                QStringLiteral("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, "
                               "TUTAR, PARA_BIRIMI, ODENDI, TAKIP_NO) VALUES (%1, %2, '%3', "
                               "%4, 'TL', %5, 'T%1')")
                    .arg(id)
                    .arg(n.file)
                    .arg(n.due.toString(Qt::ISODate))
                    .arg(100.25 * id, 0, 'f', 2)
                    .arg(n.paid));
        }
        TFRMANAFORM &w = f.open();
        connectListCommands(w, f.ctx);
        return w;
    }

    // One due tab row per note, so a filter's row count is the number of notes the predicate
    // keeps.
    int expected(std::function<bool(const Note &)> keep) const
    {
        return int(std::count_if(m_notes.cbegin(), m_notes.cend(), keep));
    }

    // A missing action fails the test, but QVERIFY2 only returns from this helper, so the caller
    // carries on.
    static void menu(TFRMANAFORM &w, const QString &name)
    {
        QAction *a = w.findChild<QMenu *>("PopupMenu3")->findChild<QAction *>(name);
        QVERIFY2(a, qPrintable(name));
        a->trigger();
    }

    // The grid and its dataset agree on what the tab shows.
    static int shown(TFRMANAFORM &w)
    {
        // Returns -1 when the grid and its dataset disagree, so any count comparison then fails.
        const int rows = w.dueGrid()->rowCount();
        if (rows != w.dueGrid()->dataset()->recordCount())
            return -1;
        return rows;
    }

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup()
    {
        xlsFiles.reset();
        f.tearDown();
    }

    // The due tab opens on unpaid notes due today, which leaves only note 1, and the footer counts
    // the debtor column. Switching to tab 0 and choosing FiltreYok1 brings the due tab back up
    // with the extra row 99 included: 8 + 1.
    void dueTabOpensOnUnpaidNotesDueToday()
    {
        TFRMANAFORM &w = openSeeded();
        QCOMPARE(w.findChild<QToolButton *>("cxButton21")->isEnabled(), true);
        w.lowerPages()->setCurrentIndex(1);
        QCOMPARE(shown(w), 1);
        QCOMPARE(w.dueGrid()->footerText(kDue + "BORCLU"), QStringLiteral("1"));
        QCOMPARE(w.dueGrid()->filterRow()->cell(w.dueGrid()->columnIndex(kDue + "ODENDI"))->text(),
                 QStringLiteral("Ödenmedi"));
        // A note added elsewhere shows on the next visit: the tab re-reads its rows.
        f.execCompany(
            QStringLiteral("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, TUTAR, "
                           "ODENDI) VALUES (99, 3, '%1', 5, 0)")
                .arg(m_today.toString(Qt::ISODate)));
        w.lowerPages()->setCurrentIndex(0);
        menu(w, "FiltreYok1");
        QCOMPARE(w.lowerPages()->currentIndex(), 1);
        QCOMPARE(shown(w), m_notes.size() + 1);
    }

    void menuFilters()
    {
        TFRMANAFORM &w = openSeeded();
        // Starting on tab 2 makes each filter's switch to the due tab visible.
        w.lowerPages()->setCurrentIndex(2); // the filters bring the due tab up first
        // Builds a predicate from periodSpan with the system's first day of the week, so the
        // expected counts follow the calendar of the day the test runs.
        auto in = [this](DuePeriod p) {
            return [s = periodSpan(p, m_today, systemFirstDayOfWeek())](const Note &n) {
                return s.contains(n.due);
            };
        };
        for (const DuePeriodItem &item : duePeriodItems()) {
            menu(w, item.objectName);
            QCOMPARE(w.lowerPages()->currentIndex(), 1);
            QCOMPARE(shown(w), expected(in(item.period)));
        }
        // "Bugün" lists paid notes too.
        menu(w, "VadeTarihiBugn1");
        QCOMPARE(shown(w), 2);
        menu(w, "VadeTarihiBuayiinde1");
        // The payment condition adds to the period rather than replacing it.
        menu(w, "denmeyenler1");
        const auto thisMonth = in(DuePeriod::ThisMonth);
        QCOMPARE(shown(w), expected([&](const Note &n) { return thisMonth(n) && n.paid == 0; }));
        menu(w, "denenler1"); // both payment states at once: nothing
        QCOMPARE(shown(w), 0);
        QCOMPARE(w.dueGrid()->footerText(kDue + "BORCLU"), QStringLiteral("0"));
        // FiltreYok1 lifts both the period and the payment conditions.
        menu(w, "FiltreYok1");
        QCOMPARE(shown(w), m_notes.size());
        // Paid alone keeps notes 2, 5 and 8.
        menu(w, "denenler1");
        QCOMPARE(shown(w), expected([](const Note &n) { return n.paid == 1; }));
    }

    // AHMET YILMAZ has 3 notes and Ahmet Kaya has 2, so "ahm%" gives 5. "_" stands for the Ö in
    // MEHMET ÖZ. "yılmaz" with a dotless ı matches YILMAZ. Text with no wildcard must match the
    // whole name, so "ahmet" gives 0. Three notes are paid, and "%" on the date keeps all 8.
    void filterRowNarrowsTheDataset_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("whole name, any case") << "BORCLU"
                                              << "ahmet yılmaz" << 3;
        QTest::newRow("pattern") << "BORCLU"
                                 << "ahm%" << 5;
        QTest::newRow("one character") << "BORCLU"
                                       << "MEHMET _Z" << 3;
        QTest::newRow("part of a name only") << "BORCLU"
                                             << "ahmet" << 0;
        QTest::newRow("value list") << "ODENDI"
                                    << "ödendi" << 3;
        QTest::newRow("date") << "VADE_TARIHI"
                              << "%" << 8;
    }
    // The filter narrows the dataset itself, not only the grid view, and the footer counts the
    // remaining rows.
    void filterRowNarrowsTheDataset()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(int, rows);
        TFRMANAFORM &w = openSeeded();
        w.lowerPages()->setCurrentIndex(2);
        DataGrid *g = w.allNotesGrid();
        g->setFilterText(kAll + column, text);
        QCOMPARE(g->rowCount(), rows);
        QCOMPARE(f.dm->Tbl_Tum_Senetler->recordCount(), rows);
        QCOMPARE(g->footerText(kAll + "BORCLU"), QString::number(rows));
        // The conditions stay on a later visit; emptying the cell lifts them.
        w.lowerPages()->setCurrentIndex(0);
        w.lowerPages()->setCurrentIndex(2);
        QCOMPARE(f.dm->Tbl_Tum_Senetler->recordCount(), rows);
        g->setFilterText(kAll + column, "");
        QCOMPARE(f.dm->Tbl_Tum_Senetler->recordCount(), m_notes.size());
    }

    // The menu lists "(Tümü)" and then the distinct names sorted without regard to case. Action 3
    // is MEHMET ÖZ with 3 notes; "(Tümü)" lifts the filter again. The test owns the returned menu
    // and deletes it.
    void headerOffersColumnValues()
    {
        TFRMANAFORM &w = openSeeded();
        w.lowerPages()->setCurrentIndex(2);
        DataGrid *g = w.allNotesGrid();
        std::unique_ptr<QMenu> m(g->valuesMenu(g->columnIndex(kAll + "BORCLU")));
        QVERIFY(m);
        QStringList texts;
        for (QAction *a : m->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"(Tümü)", "Ahmet Kaya", "AHMET YILMAZ", "MEHMET ÖZ"}));
        m->actions().at(3)->trigger();
        QCOMPARE(f.dm->Tbl_Tum_Senetler->recordCount(), 3);
        m->actions().at(0)->trigger();
        QCOMPARE(f.dm->Tbl_Tum_Senetler->recordCount(), m_notes.size());
        QVERIFY(!g->valuesMenu(g->columnIndex(kAll + "TUTAR"))); // no filter cell there
    }

    // The header section of a filterable column carries a drop-down button that opens the
    // column's values; a column without a filter cell has none, and the rest of the section
    // still sorts.
    void headerButtonOpensTheValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("offered");
        QTest::newRow("Borçlu Adı") << kAll + "BORCLU" << true;
        QTest::newRow("Tutar, no filter") << kAll + "TUTAR" << false;
    }
    // Clicks 8 pixels inside the section's right edge at mid-height, where the drop-down sits;
    // scrollTo first brings the section into the viewport. The menu is closed so it does not stay
    // open into the next test.
    void headerButtonOpensTheValues()
    {
        QFETCH(QString, column);
        QFETCH(bool, offered);
        TFRMANAFORM &w = openSeeded();
        w.lowerPages()->setCurrentIndex(2);
        DataGrid *g = w.allNotesGrid();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QHeaderView *h = g->view()->horizontalHeader();
        const int c = g->columnIndex(column);
        g->view()->scrollTo(g->proxy()->index(0, c));
        const int right = h->sectionViewportPosition(c) + h->sectionSize(c);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(right - 8, h->height() / 2));
        QMenu *menu = g->findChild<QMenu *>(g->objectName() + "ValuesMenu");
        QCOMPARE(menu != nullptr && menu->isVisible(), offered);
        if (menu)
            menu->close();
    }

    // "ahmet%" keeps debtors 1 and 3, and the list's footer counts them.
    void noteFileListFiltersItsDataset()
    {
        TFRMANAFORM &w = openSeeded();
        DataGrid *g = w.noteFileList();
        QCOMPARE(g->filterRow()->prompt(),
                 QStringLiteral("Arama ve Filtreleme için tıklayınız ..."));
        g->setFilterText("cxGrid2DBBandedTableView1BORCLU", "ahmet%");
        QCOMPARE(f.dm->Tbl_Senet_Borclu->recordCount(), 2);
        QCOMPARE(g->footerText("cxGrid2DBBandedTableView1BORCLU"), QStringLiteral("2"));
    }

    // The window is made active so that focusWidget reports the filter cell, and QTRY waits for
    // focus to arrive. cxButton16 lifts the due tab's filter, taking it from 1 to 8 rows. Typing
    // "mehmet%" into the cleared cell keeps notes 3, 4 and 8.
    void recordSearchClearsAndFocusesTheNameCell()
    {
        TFRMANAFORM &w = openSeeded();
        QApplication::setActiveWindow(&w);
        w.lowerPages()->setCurrentIndex(1);
        QCOMPARE(shown(w), 1);
        w.findChild<QToolButton *>("cxButton16")->click();
        QCOMPARE(shown(w), m_notes.size());
        QLineEdit *cell = w.dueGrid()->filterRow()->cell(w.dueGrid()->columnIndex(kDue + "BORCLU"));
        QTRY_COMPARE(QApplication::focusWidget(), cell);
        QVERIFY(cell->text().isEmpty());
        QTest::keyClicks(cell, "mehmet%");
        QCOMPARE(shown(w), 3);
    }

    // The note file list is narrowed to Ahmet Kaya, so id 3 is current there. Clicking a MEHMET ÖZ
    // row in the all-notes grid still makes id 2 current, and the tab does not change. On the due
    // tab, clicking the first row makes Tbl_Senet_Borclu's ID equal Tbl_Vadesi_Gelen's ID.
    void clickMakesTheNoteFileCurrent()
    {
        TFRMANAFORM &w = openSeeded();
        // The note file list shows only another debtor.
        w.noteFileList()->setFilterText("cxGrid2DBBandedTableView1BORCLU", "ahmet kaya");
        QCOMPARE(f.dm->Tbl_Senet_Borclu->value("ID").toInt(), 3);
        w.lowerPages()->setCurrentIndex(2);
        DataGrid *g = w.allNotesGrid();
        QTableView *v = g->view();
        const int nameCol = g->columnIndex(kAll + "BORCLU");
        int row = -1;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, nameCol).data().toString() == "MEHMET ÖZ")
                row = r;
        QVERIFY(row >= 0);
        const QRect rect = v->visualRect(v->model()->index(row, nameCol));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(f.dm->Tbl_Senet_Borclu->value("ID").toInt(), 2);
        QCOMPARE(f.dm->Tbl_Senet_Borclu->value("BORCLU").toString(), QStringLiteral("MEHMET ÖZ"));
        QCOMPARE(w.lowerPages()->currentIndex(), 2);

        w.lowerPages()->setCurrentIndex(1);
        menu(w, "FiltreYok1");
        v = w.dueGrid()->view();
        const QRect first =
            v->visualRect(v->model()->index(0, w.dueGrid()->columnIndex(kDue + "BORCLU")));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(f.dm->Tbl_Senet_Borclu->value("ID"), f.dm->Tbl_Vadesi_Gelen->value("ID"));
    }

    // Typing on the grid moves to the first name starting with the typed text. A key that no name
    // continues with is dropped, and a cursor key clears the search.
    void incrementalSearch()
    {
        TFRMANAFORM &w = openSeeded();
        QApplication::setActiveWindow(&w);
        w.lowerPages()->setCurrentIndex(2);
        DataGrid *g = w.allNotesGrid();
        QTableView *v = g->view();
        v->setFocus();
        v->setCurrentIndex(v->model()->index(0, g->columnIndex(kAll + "BORCLU")));
        QTest::keyClicks(v, "meh");
        QCOMPARE(g->searchText(), QStringLiteral("meh"));
        QCOMPARE(f.dm->Tbl_Tum_Senetler->value("BORCLU").toString(), QStringLiteral("MEHMET ÖZ"));
        QTest::keyClick(v, Qt::Key_X); // no name goes on like this: the key is dropped
        QCOMPARE(g->searchText(), QStringLiteral("meh"));
        QTest::keyClick(v, Qt::Key_Down);
        QVERIFY(g->searchText().isEmpty());
    }

    // "ahmet%" leaves 5 rows below the header. The chosen liste.txt is written as liste.xls, so no
    // .txt file appears. Amounts are compared with the edit value as a number, not with the grid's
    // display text. No message may be shown.
    void exportWritesWhatTheGridShows()
    {
        TFRMANAFORM &w = openSeeded();
        w.lowerPages()->setCurrentIndex(2);
        DataGrid *g = w.allNotesGrid();
        g->setFilterText(kAll + "BORCLU", "ahmet%");
        QString asked;
        xlsFiles = std::make_unique<test::FunctionFiles>(
            f.services, [&](QWidget *) { return asked = m_out.filePath("liste.txt"); });
        w.findChild<QToolButton *>("cxButton19")->click();
        QVERIFY(!asked.isEmpty());
        QVERIFY(!QFile::exists(m_out.filePath("liste.txt")));
        XlsWorkbook book(m_out.filePath("liste.xls"));
        book.selectSheet(0);
        QCOMPARE(book.rowCount(), 1 + 5);
        QStringList header;
        for (int c = 1; c <= book.columnCount(); ++c)
            header << book.cellText(1, c);
        QCOMPARE(header,
                 (QStringList{"Borçlu Adı", "Vade Tarihi", "Telefon 1", "Telefon 2", "Adres",
                              "Adres Devamı", "Özel Kod", "Vergi Dairesi", "Vergi No", "T.C. No",
                              "Kefil Adı", "Takip No", "Tutar", "Para Birimi", "Ödeme"}));
        // Rows in the grid's order, each cell as the grid has it.
        QTableView *v = g->view();
        for (int r = 0; r < g->rowCount(); ++r) {
            auto cell = [&](const char *field) {
                return v->model()->index(r, g->columnIndex(kAll + field)).data().toString();
            };
            QCOMPARE(book.cellText(r + 2, 1), cell("BORCLU"));
            QCOMPARE(book.cellText(r + 2, 2), cell("VADE_TARIHI"));
            const QModelIndex amount = v->model()->index(r, g->columnIndex(kAll + "TUTAR"));
            QCOMPARE(book.cellText(r + 2, 13),
                     XlsWorkbook::numberText(amount.data(Qt::EditRole).toDouble()));
            QCOMPARE(book.cellText(r + 2, 15), cell("ODENDI"));
        }
        QVERIFY(f.msgs->shown().isEmpty());
    }

    // An empty path from the file choice counts as cancel: nothing is written and nothing is
    // shown. A path into a folder that does not exist gives one message that names it with native
    // separators.
    void exportCancelledOrUnwritable()
    {
        TFRMANAFORM &w = openSeeded();
        const QStringList before = QDir(m_out.path()).entryList(QDir::Files);
        xlsFiles =
            std::make_unique<test::FunctionFiles>(f.services, [](QWidget *) { return QString(); });
        w.findChild<QToolButton *>("cxButton15")->click();
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files), before);
        QVERIFY(f.msgs->shown().isEmpty());

        const QString bad = m_out.filePath("yok/liste.xls");
        xlsFiles =
            std::make_unique<test::FunctionFiles>(f.services, [&](QWidget *) { return bad; });
        w.findChild<QToolButton *>("cxButton15")->click();
        QCOMPARE(f.msgs->shown().size(), 1);
        QVERIFY(f.msgs->shown().first().text.contains(QDir::toNativeSeparators(bad)));
    }

    // Three debtors plus the header make 4 rows, in the list's name order; row 4 holds the third
    // debtor by name.
    void exportedNoteFileList()
    {
        TFRMANAFORM &w = openSeeded();
        const QString path = m_out.filePath("borclu.xls");
        QVERIFY(writeGridToXls(*w.noteFileList(), path));
        XlsWorkbook book(path);
        book.selectSheet(0);
        QCOMPARE(book.rowCount(), 4);
        QCOMPARE(book.cellText(1, 1), QStringLiteral("Borçlu Adı"));
        QCOMPARE(book.cellText(2, 1), QStringLiteral("Ahmet Kaya")); // sorted by name
        QCOMPARE(book.cellText(4, 2), QStringLiteral("KEFİL 2"));
    }

    // Only the suffix of the file name itself is replaced: dots in folders stay, and
    // "liste.2024.csv" keeps ".2024".
    void fileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("other extension") << "/a/liste.txt"
                                         << "/a/liste.xls";
        QTest::newRow("no extension") << "/a/liste"
                                      << "/a/liste.xls";
        QTest::newRow("already xls") << "/a/liste.xls"
                                     << "/a/liste.xls";
        QTest::newRow("dots in folder") << "/a.b/liste"
                                        << "/a.b/liste.xls";
        QTest::newRow("two dots") << "/a/liste.2024.csv"
                                  << "/a/liste.2024.xls";
    }
    void fileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(xlsFileName(chosen), written);
    }
};

// The window is shown and clicked, so a full GUI application is needed.
QTEST_MAIN(TestLists)
#include "test_lists.moc"
