// Debtor import from an .xls file: the reader, the import into the register on a real company
// database, and the import window.
//
// fixtures/borclular.xls was made from borclular.csv with LibreOffice:
//   soffice --headless --infilter="CSV:44,34,76,1,1/1/2/2/3/1/4/2/5/1/6/4,1033"
//           --convert-to xls:"MS Excel 97" borclular.csv
// Columns: A name, B address, C identity number (a number cell), D telephone (text),
// E an amount (number), F a date. Row 3 has no name, row 5 a name of blanks.
#include "admin/cariexcel.h"
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "platform/xlsreader.h"
#include "tests/support/testdb.h"
#include "tests/support/testservices.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

using namespace ks;

namespace {

// Builds the path from the source directory rather than the working directory, so the test finds
// the workbook wherever the test binary is run from.
QString fixture(const char *name)
{
    return test::sourceDir() + QStringLiteral("/tests/admin/fixtures/") + QString::fromLatin1(name);
}

using Cards = QList<QStringList>; // BORCLU, TC_NO, ADRES_1, TELEFON_1 per card

} // namespace

// Tests whose names start with "reader" read the workbook alone. Every other test gets a fresh
// company database from init and loses it in cleanup, so no test sees another test's cards.
class TestCariExcel : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    // Reset before td in cleanup, so the data module and its connection go before the test data
    // they point at. ctx.data points into it, so any window built from ctx must not outlive the
    // test that made it.
    std::unique_ptr<TFrm_DataModule> dm;
    Services services;
    // services is declared first and members are initialised in declaration order, so its address
    // is already valid here. Windows reach the scripted message boxes and file dialogs through
    // this pointer.
    Session ctx{.services = &services};
    // Holds the files that writeFile makes and the never-created "yok.xls". It lasts as long as
    // the test object, so each test uses its own file name.
    QTemporaryDir scratch;

    // The cards another connection sees: only what was committed.
    Cards committedCards()
    {
        // A second connection opened afresh on each call has its own transaction. It therefore
        // shows only work that Transaction1 has committed, never cards merely posted in the
        // register.
        fb::Connection other(QStringLiteral("other"));
        other.setDatabaseName(td->companyPath());
        other.connect();
        fb::Transaction t(QStringLiteral("t"), &other);
        Dataset d(QStringLiteral("d"), &t);
        d.setSelectSql(QStringLiteral("select * from BORCLU order by ID"));
        d.open();
        Cards out;
        for (d.first(); !d.eof(); d.next()) {
            QStringList card;
            // Fields are read in the order the Cards alias names. Rows in importRows use "" for
            // columns left unimported, so unset fields compare as empty strings.
            for (const char *f : {"BORCLU", "TC_NO", "ADRES_1", "TELEFON_1"})
                card << d.fieldByName(QString::fromLatin1(f)).asString();
            out << card;
        }
        return out;
    }

    // A card typed into the register and not saved yet.
    void pendingCard(const QString &name)
    {
        // The register dataset that both the import and the window use. Appending and posting
        // leaves one card visible in it but not committed.
        Dataset *cards = dm->Tbl_Cari_Kart;
        cards->open();
        cards->append();
        cards->setValue(QStringLiteral("BORCLU"), name);
        cards->post();
    }

    // qFatal stops the whole run if the file cannot be written, since a test that went on would be
    // checking a missing file.
    QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString path = scratch.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", name);
        f.write(bytes);
        return path;
    }

private Q_SLOTS:
    // The expected texts use a decimal comma and day.month.year dates. The Turkish default locale
    // is set once here, before any test runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // Only the tests that touch the register get a database.
    void init()
    {
        // For reader tests dm stays null, so these tests must not call pendingCard or
        // committedCards. unreadableFiles does not match the prefix and gets a database.
        if (QByteArray(QTest::currentTestFunction()).startsWith("reader"))
            return;
        td = std::make_unique<test::TestData>();
        dm = std::make_unique<TFrm_DataModule>();
        // The company database needs this password. ctx.data is set afterwards so that windows
        // built from ctx use this connected module.
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->setPassword(QStringLiteral("quillbank"));
        dm->Database->connect();
        ctx.data = dm.get();
    }
    void cleanup()
    {
        // Destroys in the reverse order of init.
        dm.reset();
        td.reset();
    }

    // Rows and columns count from 1, so the header cell is (1,1). Cells outside the 6×6 sheet,
    // such as row 100 or column 40, give "" instead of raising an error.
    void readerCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("header") << 1 << 1 << "Ad Soyad";
        QTest::newRow("Turkish letters") << 4 << 1 << "Işıl Çağlayan Şener";
        // The identity number is stored as a number cell but comes back as plain digits, with no
        // exponent and no ",0".
        QTest::newRow("identity number as a number cell") << 2 << 3 << "12345678901";
        QTest::newRow("text that looks like a number") << 2 << 4 << "0532 111 22 33";
        QTest::newRow("decimal comma") << 2 << 5 << "1250,5";
        QTest::newRow("two decimals") << 4 << 5 << "3,25";
        QTest::newRow("negative whole number") << 6 << 5 << "-7";
        QTest::newRow("date") << 6 << 6 << "29.02.2024";
        QTest::newRow("empty cell") << 3 << 1 << "";
        // The reader keeps blanks. Trimming happens in the import, which skips row 5 the same way
        // it skips the empty row 3.
        QTest::newRow("blanks kept by the reader") << 5 << 1 << "   ";
        QTest::newRow("row past the sheet") << 100 << 1 << "";
        QTest::newRow("column past the sheet") << 2 << 40 << "";
    }
    void readerCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        // Each data row opens the workbook again and checks its size before reading one cell.
        XlsWorkbook book(fixture("borclular.xls"));
        QCOMPARE(book.sheetCount(), 1);
        book.selectSheet(0);
        QCOMPARE(book.rowCount(), 6);
        QCOMPARE(book.columnCount(), 6);
        QCOMPARE(book.cellText(row, column), text);
    }

    // numberText uses a comma, no thousands grouping, and the shortest digits that give the value
    // back. For example, 0.1 becomes "0,1" and 1234567.5 becomes "1234567,5".
    void readerNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12345678901.0 << "12345678901";
        QTest::newRow("fraction") << 0.1 << "0,1";
        QTest::newRow("negative fraction") << -1234.25 << "-1234,25";
        QTest::newRow("no grouping") << 1234567.5 << "1234567,5";
    }
    void readerNumberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(XlsWorkbook::numberText(value), text);
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file") << "text"
                                   << "çalışma kitabı değil";
        QTest::newRow("cut short") << "truncated"
                                   << "çalışma kitabı değil";
        QTest::newRow("missing") << "missing"
                                 << "dosya bulunamadı";
    }
    // Three ways a file can fail: text that only has an .xls name, the first 3000 bytes of the
    // real workbook, and a path that was never created. The error must name both the file and the
    // reason.
    void unreadableFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString path;
        if (kind == QLatin1String("text")) {
            path = writeFile("metin.xls", "Ad;Soyad\nAyşe;Yılmaz\n");
        } else if (kind == QLatin1String("truncated")) {
            QFile real(fixture("borclular.xls"));
            QVERIFY(real.open(QIODevice::ReadOnly));
            path = writeFile("yarim.xls", real.read(3000));
        } else {
            path = scratch.filePath(QStringLiteral("yok.xls"));
        }
        // A card is posted before the import so the test can show that a failed import neither
        // adds rows nor commits the register's own pending work. A successful import does commit
        // that work, as importCommitsPendingRegisterWork shows.
        pendingCard(QStringLiteral("Önceden Eklenen"));
        const int before = dm->Tbl_Cari_Kart->recordCount();
        try {
            DebtorImportSettings s;
            // These settings pass the checks that refusedSettings covers, so the failure must come
            // from the file itself.
            s.columns[ImportName] = 1;
            s.firstRow = 1;
            s.lastRow = 10;
            importDebtors(*dm, path, s);
            // QFAIL returns from the test instead of throwing, so the catch below cannot swallow
            // it.
            QFAIL("the import should have failed");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(QFileInfo(path).fileName()), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        // Nothing posted, nothing committed, the register's own pending card left pending.
        QCOMPARE(dm->Tbl_Cari_Kart->recordCount(), before);
        QCOMPARE(committedCards(), Cards{});
    }

    void importRows_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("columns"); // name, T.C., address, telephone 1
        QTest::addColumn<Cards>("expected");

        const QStringList ayse{"Ayşe Yılmaz", "12345678901", "", ""};
        const QStringList isil{"Işıl Çağlayan Şener", "98765432109", "", ""};
        const QStringList omer{"Ömer Güneş", "45678912345", "", ""};
        // Rows 2 to 5 go as follows: Ayşe is taken, row 3 has no name, Işıl is taken, and row 5
        // holds only blanks. That gives 2 cards.
        QTest::newRow("rows 2 to 5, name and T.C.: empty names skipped")
            << 2 << 5 << QList<int>{1, 3, -1, -1} << Cards{ayse, isil};
        // The end row is limited to the sheet's 6 rows, so row 6, Ömer, is added. Nothing fails
        // past the end.
        QTest::newRow("end row past the sheet")
            << 2 << 500 << QList<int>{1, 3, -1, -1} << Cards{ayse, isil, omer};
        // No header row is recognised. Starting at row 1 turns the column titles into a card.
        QTest::newRow("header row taken as a card when asked")
            << 1 << 2 << QList<int>{1, 3, 2, 4}
            << Cards{{"Ad Soyad", "T.C. No", "Adres", "Telefon"},
                     {"Ayşe Yılmaz", "12345678901", "Atatürk Cad. No:5", "0532 111 22 33"}};
        // Column B supplies the name, so row 3 is taken even though column A is empty. The number
        // cell 10 in column E reaches TC_NO as the text "10".
        QTest::newRow("names from another column")
            << 3 << 3 << QList<int>{2, 5, -1, -1} << Cards{{"Adı olmayan satır", "10", "", ""}};
        // A first row after the last row imports nothing and does not raise an error.
        QTest::newRow("end before start: nothing") << 5 << 2 << QList<int>{1, 3, -1, -1} << Cards{};
        // The sheet uses six columns; cells beyond them are empty, not an error.
        QTest::newRow("address column past the used range")
            << 2 << 5 << QList<int>{1, 3, 7, 200} << Cards{ayse, isil};
        // Every name from column 9 is empty, so no row qualifies and the count is 0.
        QTest::newRow("name column past the used range: nothing")
            << 2 << 5 << QList<int>{9, 3, -1, -1} << Cards{};
    }
    void importRows()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<int>, columns);
        QFETCH(Cards, expected);
        DebtorImportSettings s;
        s.firstRow = first;
        s.lastRow = last;
        s.columns[ImportName] = columns[0];
        s.columns[ImportTcNo] = columns[1];
        s.columns[ImportAddress1] = columns[2];
        s.columns[ImportPhone1] = columns[3];
        // importDebtors returns the number of cards it created.
        QCOMPARE(importDebtors(*dm, fixture("borclular.xls"), s), int(expected.size()));
        // Committed at once, and shown by the register's dataset.
        QCOMPARE(committedCards(), expected);
        // The register's own dataset holds exactly the committed cards once the import finishes.
        QCOMPARE(dm->Tbl_Cari_Kart->recordCount(), expected.size());
    }

    // An import commits the register's earlier uncommitted work together with its cards.
    void importCommitsPendingRegisterWork()
    {
        // One posted but uncommitted card, then a one-row import. Both come out committed, with
        // the manual card first in ID order.
        pendingCard(QStringLiteral("Elle Eklenen"));
        DebtorImportSettings s;
        s.columns[ImportName] = 1;
        s.firstRow = 2;
        s.lastRow = 2;
        importDebtors(*dm, fixture("borclular.xls"), s);
        const Cards committed = committedCards();
        QCOMPARE(committed.size(), 2);
        QCOMPARE(committed[0][0], QStringLiteral("Elle Eklenen"));
        QCOMPARE(committed[1][0], QStringLiteral("Ayşe Yılmaz"));
    }

    // The messages are compared exactly. A missing name column gets its own text. Any other column
    // set to 0 gets the 1-to-256 range text, which names the field by its label.
    void refusedSettings_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        QTest::newRow("name column -1")
            << int(ImportName) << -1
            << "Borçlu Adı kolon numarasını giriniz: aktarılacak satırlar bu kolonda adı olan "
               "satırlardır.";
        QTest::newRow("column 0") << int(ImportPhone2) << 0
                                  << "Telefon No 2 için kolon numarası 1 ile 256 arasında "
                                     "olmalıdır. Aktarılmayacak kolonları -1 olarak giriniz.";
    }
    void refusedSettings()
    {
        QFETCH(int, field);
        QFETCH(int, column);
        QFETCH(QString, message);
        pendingCard(QStringLiteral("Önceden Eklenen"));
        DebtorImportSettings s;
        s.columns[ImportName] = 1;
        // For the "name column -1" row this overwrites the name column that was set just above.
        s.columns[size_t(field)] = column;
        s.firstRow = 2;
        s.lastRow = 6;
        try {
            importDebtors(*dm, fixture("borclular.xls"), s);
            QFAIL("the import should have been refused");
        } catch (const Error &e) {
            QCOMPARE(e.message(), message);
        }
        // Only the card posted by pendingCard is there, so the refusal came before any row was
        // appended.
        QCOMPARE(dm->Tbl_Cari_Kart->recordCount(), 1);
        QCOMPARE(committedCards(), Cards{});
    }

    void windowLayoutAndDefaults()
    {
        // The window's title bar must lack the close button hint.
        TFrm_Excel w(ctx);
        QCOMPARE(w.windowTitle(), QStringLiteral("Excel'den Veri Al"));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QStringList labels;
        for (QLabel *l : w.findChildren<QLabel *>())
            labels << l->text();
        // The labels must match character for character, spacing and line breaks included.
        for (const char *text :
             {"Aktarım yapılacak alanların Excel'deki  kolon numaralarını giriniz :",
              "Borçlu Adı Kolon No :", "T.C. Kimlik No Kolon No :", "Adres Kolon No :",
              "Adres Devamı Kolon No :", "Vergi Dairesi Kolon No :", "Vergi No Adı Kolon No :",
              "Telefon No 1 Kolon No :", "Telefon No 2 Kolon No :",
              "Aktarım Yapılacak\nBaşlanğıç Satır No :", "Aktarım Yapılacak\nBitiş Satır No :",
              "Not : Aktarım yapılmayacak kolonları -1 olarak değiştiriniz."})
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
        // Every column box starts at -1, which means "not imported", and cannot go lower.
        for (int f = 0; f < ImportFieldCount; ++f) {
            QCOMPARE(w.columnBox(f)->value(), -1);
            QCOMPARE(w.columnBox(f)->minimum(), -1);
        }
        for (QSpinBox *b : {w.firstRowBox(), w.lastRowBox()}) {
            QCOMPARE(b->value(), 1);
            QCOMPARE(b->minimum(), 1);
        }
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("cxButton1"))->text(),
                 QStringLiteral("Excel'den Aktar"));
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("cxButton2"))->text(),
                 QStringLiteral("Kapat"));
    }

    void windowImports()
    {
        // ScriptedMessages records message boxes and FunctionFiles answers file dialogs with the
        // lambda. Both are installed on the same Services object that the window reaches through
        // ctx. asked counts how many times a file was requested.
        ScriptedMessages msgs(services);
        TFrm_Excel w(ctx);
        w.show();
        int asked = 0;
        test::FunctionFiles files(services, [&](QWidget *) {
            ++asked;
            return fixture("borclular.xls");
        });
        // Name from column A, T.C. from C and telephone from D, rows 2 to 6. Rows 2, 4 and 6
        // qualify, giving 3 cards.
        w.columnBox(ImportName)->setValue(1);
        w.columnBox(ImportTcNo)->setValue(3);
        w.columnBox(ImportPhone1)->setValue(4);
        w.firstRowBox()->setValue(2);
        w.lastRowBox()->setValue(6);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cxButton1")), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(msgs.shown()[0].text, QStringLiteral("Aktarım İşlemi Tamamlandı."));
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Bilgi"));
        QCOMPARE(msgs.shown()[0].icon, Messages::Information);
        // On success the window closes as accepted and removes any wait cursor it set.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QVERIFY(!QApplication::overrideCursor());
        const Cards committed = committedCards();
        QCOMPARE(committed.size(), 3);
        // Ömer's telephone text comes from column D unchanged. The address stays "" because its
        // box is still -1.
        QCOMPARE(committed[2], (QStringList{"Ömer Güneş", "45678912345", "", "0(312) 444 55 66"}));
    }

    void windowRefusesAndFails()
    {
        ScriptedMessages msgs(services);
        TFrm_Excel w(ctx);
        w.show();
        QString chosen;
        int asked = 0;
        test::FunctionFiles files(services, [&](QWidget *) {
            ++asked;
            return chosen;
        });
        QPushButton *run = w.findChild<QPushButton *>(QStringLiteral("cxButton1"));

        // Name column left at -1: refused before any file is chosen.
        QTest::mouseClick(run, Qt::LeftButton);
        // The name column is still -1, so the warning appears before any file dialog is opened.
        QCOMPARE(asked, 0);
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Uyarı"));

        // The file dialog cancelled: nothing happens, the window stays.
        w.columnBox(ImportName)->setValue(1);
        // lastRow is set so that, with the name column at 1, the settings pass. The empty string
        // the lambda returns acts as a cancelled dialog: no message is shown and the window stays
        // open.
        w.lastRowBox()->setValue(6);
        QTest::mouseClick(run, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(msgs.shown().size(), 1);

        // A file that is no workbook: the error is shown, nothing committed, the window stays.
        chosen = writeFile("bozuk.xls", QByteArray(4096, 'x'));
        QTest::mouseClick(run, Qt::LeftButton);
        QCOMPARE(msgs.shown().size(), 2);
        QCOMPARE(msgs.shown()[1].kind, Messages::Kind::Error);
        QVERIFY(msgs.shown()[1].text.contains(QStringLiteral("bozuk.xls")));
        QVERIFY(w.isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(committedCards(), Cards{});
    }
};

// The widget tests need the application object that QTEST_MAIN creates. The .moc include is
// required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCariExcel)
#include "test_cariexcel.moc"
