// The .xls writer, checked by reading its files back with FreeXL.
#include "platform/errors.h"
#include "platform/xlsreader.h"
#include "platform/xlswriter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ks;

// Each test builds a sheet with XlsWriter, saves it under the temporary folder and reads it back
// with XlsWorkbook. The writer's row and column indices start at 0, while the reader's start at 1,
// so setText(0, 0) is read back with cellText(1, 1).
class TestXlsWriter : public QObject
{
    Q_OBJECT

private:
    // The temporary folder belongs to the test object, so every file written by every test stays
    // until the object is destroyed.
    QTemporaryDir m_dir;
    // A counter that only grows, giving each saved file its own name: f1.xls, f2.xls and so on.
    int m_n = 0;

    QString write(const XlsWriter &w)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.xls").arg(++m_n));
        QString error;
        // qFatal stops the whole run rather than failing one test, so write() only ever returns a
        // path that was saved.
        if (!w.save(path, &error))
            qFatal("save failed: %s", qPrintable(error));
        return path;
    }

private Q_SLOTS:
    void cellsComeBackWithTheirTypes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // The "shown" column is the text the reader gives back. Numbers use a comma as the decimal
        // separator and dates read as day.month.year.
        QTest::newRow("turkish text")
            << QVariant(QStringLiteral("İğdır Şükrü ÇÖÜ ı")) << "İğdır Şükrü ÇÖÜ ı";
        QTest::newRow("integer") << QVariant(42) << "42";
        QTest::newRow("long") << QVariant(qint64(12345678901)) << "12345678901";
        QTest::newRow("amount") << QVariant(1234.5) << "1234,5";
        QTest::newRow("negative") << QVariant(-0.25) << "-0,25";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 13)) << "13.03.2024";
        QTest::newRow("leap day") << QVariant(QDate(2000, 2, 29)) << "29.02.2000";
        // A string of digits stays text, so its leading zeros survive.
        QTest::newRow("digits as text") << QVariant(QStringLiteral("00123")) << "00123";
    }
    void cellsComeBackWithTheirTypes()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        XlsWriter w;
        w.setText(0, 0, QStringLiteral("Başlık"), XlsWriter::Style::Bold);
        // The value goes to zero-based cell (1, 2), which is read back as cellText(2, 3). The
        // Amount style applies to whatever type the value has.
        w.setValue(1, 2, value, XlsWriter::Style::Amount);
        XlsWorkbook book(write(w));
        QCOMPARE(book.sheetCount(), 1);
        book.selectSheet(0);
        // The sheet's extent follows the farthest cell written: row 1 and column 2 give 2 rows and
        // 3 columns.
        QCOMPARE(book.rowCount(), 2);
        QCOMPARE(book.columnCount(), 3);
        QCOMPARE(book.cellText(1, 1), QStringLiteral("Başlık"));
        QCOMPARE(book.cellText(2, 3), shown);
        // A cell inside the extent that was never written reads back as an empty string.
        QCOMPARE(book.cellText(2, 1), QString());
    }

    // Many and long strings spill the string table over several records, and a big sheet
    // needs more allocation sectors than the file header can list.
    void largeSheets_data()
    {
        QTest::addColumn<int>("rows");
        // textLength is the least length of the text in each row's first cell. A row's own prefix
        // can make the text longer.
        QTest::addColumn<int>("textLength");
        QTest::newRow("empty") << 0 << 0;
        // A single cell of 6000 characters, enough to run past one record.
        QTest::newRow("text over two records") << 1 << 6000;
        QTest::newRow("many strings") << 3000 << 7;
        // The largest sheet the writer accepts, with short texts.
        QTest::newRow("full sheet") << XlsWriter::kMaxRows << 3;
    }
    void largeSheets()
    {
        QFETCH(int, rows);
        QFETCH(int, textLength);
        XlsWriter w;
        for (int r = 0; r < rows; ++r) {
            // Each text starts with "ş<row>-" and is padded with 'ğ' up to textLength. std::max(0,
            // …) skips padding when the prefix is already longer, as with "empty" where textLength
            // is 0.
            QString text = QStringLiteral("ş%1-").arg(r);
            text += QString(std::max(0, textLength - int(text.size())), QChar(u'ğ'));
            w.setText(r, 0, text);
            // Columns 1 to 7 hold r*10+c. Column 8 on read is zero-based column 7, so it must read
            // r*10+7.
            for (int c = 1; c < 8; ++c)
                w.setNumber(r, c, r * 10 + c);
        }
        // The bytes are taken from toBytes() to check the size, while the file itself is written
        // separately by save().
        const QByteArray bytes = w.toBytes();
        XlsWorkbook book(write(w));
        book.selectSheet(0);
        QCOMPARE(book.rowCount(), rows);
        // An empty sheet reads back with no rows, and there is nothing more to check.
        if (rows == 0)
            return;
        // The first, middle and last rows are sampled. With a single row, all three are row 0.
        for (int r : {0, rows / 2, rows - 1}) {
            const QString text = book.cellText(r + 1, 1);
            QVERIFY2(text.startsWith(QStringLiteral("ş%1-").arg(r)), qPrintable(text.left(20)));
            // The expected length is textLength unless the prefix is longer. For "many strings",
            // row 2999 has the 6-character prefix "ş2999-", padded to 7.
            QCOMPARE(text.size(),
                     std::max<qsizetype>(textLength, QStringLiteral("ş%1-").arg(r).size()));
            QCOMPARE(book.cellText(r + 1, 8), QString::number(r * 10 + 7));
        }
        if (rows == XlsWriter::kMaxRows)
            QVERIFY(bytes.size() > 109 * 128 * 512); // past what the header's table covers
    }

    // Indices equal to kMaxRows or kMaxColumns lie past the last valid cell. Both cells are
    // dropped without error, so only "a" at (0, 0) sets the extent.
    void rowsPastTheSheetAreDropped()
    {
        XlsWriter w;
        w.setText(XlsWriter::kMaxRows, 0, QStringLiteral("x"));
        w.setText(0, XlsWriter::kMaxColumns, QStringLiteral("x"));
        w.setText(0, 0, QStringLiteral("a"));
        XlsWorkbook book(write(w));
        book.selectSheet(0);
        QCOMPARE(book.rowCount(), 1);
        QCOMPARE(book.columnCount(), 1);
    }

    void unwritableFileReportsWhy()
    {
        XlsWriter w;
        QString error;
        // Saving into a folder that does not exist must return false and fill in a reason.
        QVERIFY(!w.save(m_dir.filePath(QStringLiteral("no/such/folder/x.xls")), &error));
        QVERIFY(!error.isEmpty());
    }
};

// Neither test needs widgets, so no QApplication is created.
QTEST_GUILESS_MAIN(TestXlsWriter)
#include "test_lists_xlswriter.moc"
