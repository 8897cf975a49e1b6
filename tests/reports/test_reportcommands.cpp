// The reports of the "Rapor" menu: what each command re-reads and binds, the balance and
// daily report queries, and the nine templates rendered on a sample company.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "install/setupdata.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "reports/DtModulRapor.h"
#include "reports/amountwords.h"
#include "reports/reportcommands.h"
#include "reports/reportformat.h"
#include "tests/reports/reporttestutil.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QTabWidget>
#include <QtTest>
#include <memory>

using namespace ks;

namespace {

// The fixed "today" used by the sample data, the report clock and the daily report ranges.
const QDate kToday(2026, 12, 12);

// Note files added beside the demo sample, with known figures.
constexpr int kEmptyFile = 2001;    // no notes, no collections
// 100 TL paid plus 50 USD unpaid, one collection of 30: the balance list shows 150 − 30 = 120.
constexpr int kMixedFile = 2002;    // 100 TL paid, 50 USD; one collection of 30
constexpr int kUnmarkedFile = 2003; // notes, none marked for printing
// Debtor 7777 does not exist, so this note has an empty debtor in the daily report.
constexpr int kOrphanNote = 9001;   // a note whose note file does not exist

} // namespace

// The databases and modules are built once in initTestCase and shared by every test, so a test
// that changes data must undo it.
class TestReportCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    std::unique_ptr<TFrm_DataModule> dm;
    std::unique_ptr<TFrm_DataModule_Rapor> rapor;
    Services services;
    Session ctx{.services = &services};

    // Fills the company database over its own connection and commits before the data modules
    // connect, so they see the rows when they open.
    void fillSample()
    {
        fb::Connection c(QStringLiteral("sample"));
        c.setDatabaseName(td->companyPath());
        c.connect();
        setup::fillDemo(c, 60, kToday);
        fb::Transaction t(QStringLiteral("t"), &c);
        // Each statement runs in the one transaction committed at the end.
        auto run = [&t](const QString &sql) {
            fb::Statement s(&t, sql);
            s.execute();
        };
        // ID 2001 has a guarantor, a phone and a special code but no notes: its balance-list row
        // is all zeros.
        run(QStringLiteral(
            "INSERT INTO SENET_BORCLU (ID, BORCLU, KEFIL, TELEFON_1, OZEL_KOD) VALUES "
            "(2001, 'Boş Dosya', 'Kefil Yok', '(252)000-0000', 'A')"));
        run(QStringLiteral(
            "INSERT INTO SENET_BORCLU (ID, BORCLU, TC_NO, TELEFON_1, KEFIL) VALUES "
            "(2002, 'Çağla Öztürk', '12345678901', '(252)111-2233', 'İsmail Şahin')"));
        run(QStringLiteral("INSERT INTO SENET_BORCLU (ID, BORCLU) VALUES (2003, 'Ahmet Zeki')"));
        // Issued today: two notes of Çağla (the later maturity first), one of Ahmet, one orphan.
        run(QStringLiteral(
            "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, KAYIT_TARIHI, "
            "TUTAR, PARA_BIRIMI, ODENDI, YAZDIR) VALUES "
            "(8001, 2002, '2027-03-01', '2026-12-12', 100, 'TL', 1, 'False')"));
        run(QStringLiteral(
            "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, KAYIT_TARIHI, "
            "TUTAR, PARA_BIRIMI, ODENDI, YAZDIR) VALUES "
            "(8002, 2002, '2027-01-01', '2026-12-12', 50, 'USD', 0, 'True')"));
        // Ahmet's only note is unmarked, so his file has notes but none marked.
        run(QStringLiteral(
            "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, KAYIT_TARIHI, "
            "TUTAR, PARA_BIRIMI, ODENDI, YAZDIR) VALUES "
            "(8003, 2003, '2027-02-01', '2026-12-12', 75.25, 'TL', 0, 'False')"));
        run(QStringLiteral(
            "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, KAYIT_TARIHI, "
            "TUTAR, PARA_BIRIMI, ODENDI, YAZDIR) VALUES "
            "(9001, 7777, '2027-02-01', '2026-12-12', 10, 'TL', 0, 'False')"));
        // The collection number M-17 is what the receipt test looks for.
        run(QStringLiteral(
            "INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TARIH, TUTAR, PARA_BIRIMI, "
            "TAHSILAT_NO) VALUES (8001, 2002, '2026-12-12', 30, 'TL', 'M-17')"));
        // The demo issues nothing on the sample's "today"; make sure of it.
        run(QStringLiteral("UPDATE SENET_TUTAR SET KAYIT_TARIHI = KAYIT_TARIHI - 1 "
                           "WHERE ID < 8000 AND KAYIT_TARIHI = '2026-12-12'"));
        // Only rows with ID below 8000 are moved back a day, so the added collection 8001 stays on
        // today.
        run(QStringLiteral("UPDATE SENET_TAHSILAT SET TARIH = TARIH - 1 "
                           "WHERE ID < 8000 AND TARIH = '2026-12-12'"));
        t.commit();
        c.disconnect();
    }

    // Makes the note file current; the note-file reports print the current debtor.
    void goToNoteFile(int id) { QVERIFY(dm->Tbl_Senet_Borclu->locate(QStringLiteral("ID"), id)); }

    // Joins the memo texts of all prepared pages, one per line.
    static QString allText(const PreparedReport &r)
    {
        QStringList out;
        for (int p = 0; p < int(r.pages.size()); ++p)
            out += reporttest::pageTexts(r, p);
        return out.join(u'\n');
    }

    // Rendered cleanly: no warnings, something on the page, every memo fits its box and lies
    // on the paper. With KS_REPORT_PDF_DIR set, the PDF is written there to be looked at.
    void checkRender(const QString &name)
    {
        // On failure the warnings are shown as the message.
        QVERIFY2(rapor->frxReport1.warnings().isEmpty(),
                 qPrintable(rapor->frxReport1.warnings().join(u'\n')));
        QVERIFY2(!rapor->frxReport1.isEmpty(), qPrintable(name + QStringLiteral(" yüklenmedi")));
        const PreparedReport &r = rapor->frxReport1.prepare();
        QVERIFY(!r.pages.empty());
        for (int p = 0; p < int(r.pages.size()); ++p) {
            const PreparedPage &page = r.pages[p];
            for (const PageItem &item : page.items) {
                const QString obj = r.objectNames.value(item.object);
                // Normalized first, because an item can have a negative width or height.
                const QRectF at = item.rect.normalized();
                // Half a unit of slack on each side allows for rounding at the paper's edge.
                QVERIFY2(at.left() > -0.5 && at.top() > -0.5 &&
                             at.right() < page.size.width() + 0.5 &&
                             at.bottom() < page.size.height() + 0.5,
                         qPrintable(QStringLiteral("%1: %2 sayfanın dışında").arg(name, obj)));
                if (item.kind == PageItem::Kind::Memo)
                    QVERIFY2(!item.overflow,
                             qPrintable(QStringLiteral("%1 sayfa %2, %3 taşıyor: %4")
                                            .arg(name)
                                            .arg(p + 1)
                                            .arg(obj, item.text)));
            }
        }
        const QString dir = qEnvironmentVariable("KS_REPORT_PDF_DIR");
        if (!dir.isEmpty())
            rapor->frxReport1.exportPdf(dir + u'/' + name + QStringLiteral(".pdf"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The sample is filled before any module connects to the database.
        td = std::make_unique<test::TestData>();
        fillSample();
        // The templates are read from the source tree's Rapor folder.
        setProgramDirForTests(test::sourceDir() + QStringLiteral("/install"));
        firma = std::make_unique<TFrm_DataModule_Firma>();
        dm = std::make_unique<TFrm_DataModule>();
        ctx.firma = firma.get();
        ctx.data = dm.get();
        rapor = std::make_unique<TFrm_DataModule_Rapor>(ctx);
        firma->IBDatabase->setDatabaseName(td->registryPath());
        firma->IBDatabase->connect();
        firma->Tbl_Firmalar->open();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->connect();
        for (Dataset *d : {dm->Tbl_Senet_Borclu, dm->Tbl_Senet_Tutar, dm->Tbl_Senet_Tahsilat,
                           dm->Tbl_Tanimlar, dm->Tbl_Senet_Ayar})
            d->open();
        dm->Tbl_Vadesi_Gelen->open();
        // A fixed clock, so dates printed by the templates match the sample.
        rapor->frxReport1.setCurrentDateTime(QDateTime(kToday, QTime(10, 0)));
    }

    void cleanupTestCase()
    {
        // Reverse order of creation; the program folder is cleared before the test data goes.
        rapor.reset();
        dm.reset();
        firma.reset();
        setProgramDirForTests({});
        td.reset();
    }

    void menuItemsAndTemplates()
    {
        QStringList files;
        // Each menu item's template must exist at the path built from its command.
        for (const ReportMenuItem &i : reportMenuItems()) {
            files << i.fileName;
            QVERIFY2(QFile::exists(reportTemplatePath(i.command)), qPrintable(i.fileName));
        }
        // Nine menu items, and the shipped .fr3 files are exactly their file names: none missing,
        // none extra.
        QCOMPARE(files.size(), 9);
        QStringList shipped = QDir(test::sourceDir() + QStringLiteral("/install/Rapor"))
                                  .entryList({QStringLiteral("*.fr3")}, QDir::Files);
        // Both lists are sorted, since menu order and folder order differ.
        files.sort();
        shipped.sort();
        QCOMPARE(shipped, files);
    }

    // The receipts differ only in the notes: all of them, or those marked for printing.
    void receiptsBindTheirNotes_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("noteFile");
        QTest::addColumn<int>("notes");
        // Mixed file: all notes gives 2, marked gives 1; unmarked file: 1 against 0.
        QTest::newRow("makbuz, hepsi") << int(ReportCommand::CollectionReceipt) << kMixedFile << 2;
        QTest::newRow("döviz, işaretli")
            << int(ReportCommand::CollectionReceiptForeign) << kMixedFile << 1;
        QTest::newRow("makbuz, işaretsiz dosya")
            << int(ReportCommand::CollectionReceipt) << kUnmarkedFile << 1;
        QTest::newRow("döviz, işaretsiz dosya")
            << int(ReportCommand::CollectionReceiptForeign) << kUnmarkedFile << 0;
    }
    void receiptsBindTheirNotes()
    {
        QFETCH(int, command);
        QFETCH(int, noteFile);
        QFETCH(int, notes);
        goToNoteFile(noteFile);
        prepareNoteFileReport(*rapor, ReportCommand(command));
        const bool foreign = ReportCommand(command) == ReportCommand::CollectionReceiptForeign;
        // The foreign receipt takes its notes from Tbl_Rapor, whose count matches the marked
        // notes; the ordinary one uses the note table itself.
        QCOMPARE(rapor->Fr_Senet_Tutar.dataset(), foreign ? dm->Tbl_Rapor : dm->Tbl_Senet_Tutar);
        // The row count checks that the bound set holds only the notes meant.
        QCOMPARE(rapor->Fr_Senet_Tutar.recordCount(), notes);
        QCOMPARE(rapor->Fr_Senet_Tahsilat.dataset(), dm->Tbl_Senet_Tahsilat);
        QCOMPARE(rapor->Fr_Senet_Borclu.dataset(), dm->Tbl_Senet_Borclu);
        QCOMPARE(rapor->Fr_Senet_Ayar.dataset(), dm->Tbl_Senet_Ayar);
        QCOMPARE(rapor->Fr_Vadesi_Gelen.dataset(), dm->Tbl_Vadesi_Gelen);
        QCOMPARE(rapor->Fr_Firma.dataset(), firma->Tbl_Firmalar);
        checkRender(QStringLiteral("receipt-%1-%2").arg(command).arg(noteFile));
        if (noteFile == kMixedFile) {
            const QString text = allText(rapor->frxReport1.prepared());
            // Amounts print with a decimal comma: the collection of 30 shows as 30,00.
            QVERIFY2(text.contains(QStringLiteral("30,00")), qPrintable(text));
            QVERIFY2(
                text.contains(
                    (foreign ? amountInWordsForeign(30) : amountInWordsNational(30)).trimmed()),
                qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("M-17")));
        }
    }

    // A note written to the database by someone else is printed: the notes are re-read.
    void noteFileReportsReReadTheNotes()
    {
        goToNoteFile(kEmptyFile);
        // The open table shows no notes for the empty file before the other connection writes.
        QVERIFY(dm->Tbl_Senet_Tutar->isEmpty());
        {
            fb::Connection c(QStringLiteral("other"));
            c.setDatabaseName(td->companyPath());
            c.connect();
            // Written over a separate connection, so the open note table does not hold this row
            // until re-read.
            c.executeImmediate(QStringLiteral(
                "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, KAYIT_TARIHI, TUTAR, "
                "ODENDI) VALUES (8500, 2001, '2027-05-05', '2026-11-11', 1, 0)"));
            c.disconnect();
        }
        prepareNoteFileReport(*rapor, ReportCommand::PaymentPlan);
        // One note now proves that preparing the report re-read the note table.
        QCOMPARE(rapor->Fr_Senet_Tutar.recordCount(), 1);
        {
            fb::Connection c(QStringLiteral("other"));
            c.setDatabaseName(td->companyPath());
            c.connect();
            // The row is deleted and the table refreshed so the shared state is as before for
            // later tests.
            c.executeImmediate(QStringLiteral("DELETE FROM SENET_TUTAR WHERE ID = 8500"));
            c.disconnect();
        }
        dm->Tbl_Senet_Tutar->fullRefresh();
    }

    void balanceList()
    {
        // The balance list is prepared into Tbl_Rapor1, bound as Fr_Rapor.
        prepareBalanceList(*rapor);
        Dataset *q = dm->Tbl_Rapor1;
        QVERIFY(q->isActive());
        QCOMPARE(rapor->Fr_Rapor.dataset(), q);
        // Every note file, ordered by ID.
        QCOMPARE(q->recordCount(), dm->Tbl_Senet_Borclu->recordCount());
        int previous = 0;
        for (q->first(); !q->eof(); q->next()) {
            const int id = q->value(QStringLiteral("ID")).toInt();
            // IDs strictly rising shows both the order and that no file appears twice.
            QVERIFY(id > previous);
            previous = id;
        }
        struct Expect
        {
            int id;
            QString senet, tahsilat, bakiye;
        };
        for (const Expect &e : {Expect{kEmptyFile, u"0"_qs, u"0"_qs, u"0"_qs},
                                Expect{kMixedFile, u"150"_qs, u"30"_qs, u"120"_qs}}) {
            QVERIFY(q->locate(QStringLiteral("ID"), e.id));
            QCOMPARE(q->value(QStringLiteral("TSENET")).toDouble(), e.senet.toDouble());
            QCOMPARE(q->value(QStringLiteral("TTAHSILAT")).toDouble(), e.tahsilat.toDouble());
            QCOMPARE(q->value(QStringLiteral("TBAKIYE")).toDouble(), e.bakiye.toDouble());
        }
        // The debtor columns the template prints must be in the query.
        for (const char *col : {"BORCLU", "KEFIL", "TELEFON_1", "OZEL_KOD"})
            QVERIFY(q->hasField(QString::fromLatin1(col)));
        checkRender(QStringLiteral("Bakiye_Listesi"));
        const QString text = allText(rapor->frxReport1.prepared());
        QVERIFY(text.contains(QStringLiteral("Çağla Öztürk")));
        QVERIFY(text.contains(QStringLiteral("120,00")));
        // Closing the report queries must leave Tbl_Rapor1 inactive.
        closeReportQueries(*rapor);
        QVERIFY(!q->isActive());
    }

    void dailyReport_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("notes");       // "debtor maturity", in order
        QTest::addColumn<QStringList>("collections"); // "debtor amount"
        // Expected order is by debtor and then maturity: the orphan with its empty name first,
        // then Ahmet, then Çağla's two notes.
        const QStringList todaysNotes = {QStringLiteral("|2027-02-01"), // the orphan: no debtor
                                         QStringLiteral("Ahmet Zeki|2027-02-01"),
                                         QStringLiteral("Çağla Öztürk|2027-01-01"),
                                         QStringLiteral("Çağla Öztürk|2027-03-01")};
        // Today holds just the four notes added and the one collection, since the demo rows were
        // moved off it.
        QTest::newRow("bugün") << kToday << kToday << todaysNotes
                               << QStringList{QStringLiteral("Çağla Öztürk|30")};
        // A missing start, a missing end or a reversed range gives empty results and no error.
        QTest::newRow("boş başlangıç") << QDate() << kToday << QStringList() << QStringList();
        QTest::newRow("boş bitiş") << kToday << QDate() << QStringList() << QStringList();
        QTest::newRow("ters aralık")
            << kToday << kToday.addDays(-1) << QStringList() << QStringList();
    }
    void dailyReport()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, collections);
        prepareDailyReport(*rapor, from, to);
        // Notes go to Tbl_Rapor1 as the upper part, collections to Tbl_Rapor2 as the lower.
        QCOMPARE(rapor->Fr_Rapor_Ust.dataset(), dm->Tbl_Rapor1);
        QCOMPARE(rapor->Fr_Rapor_Alt.dataset(), dm->Tbl_Rapor2);
        QStringList got;
        Dataset *u = dm->Tbl_Rapor1;
        for (u->first(); !u->eof(); u->next())
            got << u->value(QStringLiteral("BORCLU")).toString() + u'|' +
                       u->value(QStringLiteral("VADE_TARIHI")).toDate().toString(Qt::ISODate);
        QCOMPARE(got, notes);
        got.clear();
        Dataset *a = dm->Tbl_Rapor2;
        for (a->first(); !a->eof(); a->next())
            got << a->value(QStringLiteral("BORCLU")).toString() + u'|' +
                       QString::number(a->value(QStringLiteral("TUTAR")).toDouble());
        QCOMPARE(got, collections);
        // The debtor columns come first, then every column of the note or collection.
        for (const char *col :
             {"BORCLU", "TC_NO", "TELEFON_1", "ID", "SENET_BORCLU_ID", "KAYIT_TARIHI", "YAZDIR"})
            QVERIFY(u->hasField(QString::fromLatin1(col)));
        for (const char *col : {"BORCLU", "TC_NO", "TELEFON_1", "TARIH", "TAHSILAT_NO", "NOTLAR"})
            QVERIFY(a->hasField(QString::fromLatin1(col)));
        // Rendering is checked only for rows that have notes.
        if (!notes.isEmpty())
            checkRender(QStringLiteral("Gunluk_Rapor"));
        closeReportQueries(*rapor);
    }

    // A wider range for a look at a full daily report.
    void dailyReportOverAYear()
    {
        // A year back gives more than 20 notes from the demo data.
        prepareDailyReport(*rapor, kToday.addYears(-1), kToday);
        QVERIFY(dm->Tbl_Rapor1->recordCount() > 20);
        checkRender(QStringLiteral("Gunluk_Rapor_yil"));
        closeReportQueries(*rapor);
    }

    // The due tab becomes the active page; the report lists what its dataset holds.
    void dueNotes()
    {
        // Keeps the unpaid notes due on or before kToday, read by row from the stored values.
        dm->Tbl_Vadesi_Gelen->setFilter([](const Dataset &d, int row) {
            return d.storedValue(row, d.fieldIndex(QStringLiteral("ODENDI"))).toInt() == 0 &&
                   d.storedValue(row, d.fieldIndex(QStringLiteral("VADE_TARIHI"))).toDate() <=
                       kToday;
        });
        // (Showing the due tab first is the menu command's part: see the main window's tests.)
        prepareDueNotesReport(*rapor);
        QCOMPARE(rapor->Fr_Vadesi_Gelen.dataset(), dm->Tbl_Vadesi_Gelen);
        QCOMPARE(rapor->Fr_Senet_Tutar.dataset(), dm->Tbl_Senet_Tutar);
        const int rows = dm->Tbl_Vadesi_Gelen->recordCount();
        // At least one due note, so the count check below is not trivially met by zero.
        QVERIFY(rows > 0);
        checkRender(QStringLiteral("Vadesi_Gelenler"));
        const QString text = allText(rapor->frxReport1.prepared());
        // The total printed on the report equals the filtered row count, so the report counts the
        // dataset as filtered.
        QVERIFY2(text.contains(QStringLiteral("Toplam %1 senet").arg(rows)), qPrintable(text));
        // The filter is cleared so later tests see the whole shared dataset.
        dm->Tbl_Vadesi_Gelen->clearFilter();
    }

    // Each note-file document renders cleanly on an ordinary and on a crowded note file.
    void noteFileDocuments_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("noteFile");
        for (ReportCommand c :
             {ReportCommand::CollectionReceipt, ReportCommand::CollectionReceiptForeign,
              ReportCommand::CollectionAnalysis, ReportCommand::PaymentPlan,
              ReportCommand::WarningLetter, ReportCommand::Envelope}) {
            // Note files 3 and 6 from the demo data, plus the mixed and the empty file.
            for (int nf : {3, 6, kMixedFile, kEmptyFile})
                QTest::addRow("%s/%d", qPrintable(reportMenuItem(c).fileName), nf) << int(c) << nf;
        }
    }
    void noteFileDocuments()
    {
        QFETCH(int, command);
        QFETCH(int, noteFile);
        goToNoteFile(noteFile);
        prepareNoteFileReport(*rapor, ReportCommand(command));
        QString name = reportMenuItem(ReportCommand(command)).fileName;
        // Drops the ".fr3" extension for the render name.
        name.chop(4);
        checkRender(QStringLiteral("%1-%2").arg(name).arg(noteFile));
        const QString text = allText(rapor->frxReport1.prepared());
        // Each document prints the name of the current debtor.
        QVERIFY(text.contains(dm->Tbl_Senet_Borclu->value(QStringLiteral("BORCLU")).toString()));
        // The balance the letters and the analysis print is the note file's.
        if (noteFile == kMixedFile && ReportCommand(command) != ReportCommand::Envelope &&
            ReportCommand(command) != ReportCommand::CollectionReceiptForeign)
            QVERIFY2(text.contains(QStringLiteral("120,00")), qPrintable(text));
    }
};

QTEST_MAIN(TestReportCommands)
#include "test_reportcommands.moc"
