// "Excel'e Aktar >>" of the calculator: the workbook read back as a spreadsheet shows it.
#include "calculators/ort_vade.h"
#include "platform/xlsreader.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ks;

class TestOrtVadeXls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gridComesBackAsShown();
    void unwritablePathGivesTheReason();
};

void TestOrtVadeXls::gridComesBackAsShown()
{
    TFrm_Ortalama_Vade w;
    // The window is never shown; calculate() and writeToXls work on it hidden.
    w.dateEdit()->setText(u"01.03.2024"_s);
    w.rateEdit()->setText(u"3"_s);
    OrtVadeTable *t = w.table();
    int r = t->appendRow();
    t->setData(t->index(r, OrtVadeTable::Vade), QDate(2024, 3, 31));
    t->setData(t->index(r, OrtVadeTable::Tutar), 1000.0);
    t->setData(t->index(r, OrtVadeTable::BelgeNo), u"B-17"_s);
    t->setData(t->index(r, OrtVadeTable::Borclu), u"Gülay Şençalar"_s);
    r = t->appendRow();
    t->setData(t->index(r, OrtVadeTable::Vade), QDate(2024, 4, 30));
    t->setData(t->index(r, OrtVadeTable::Tutar), 3000.0);
    r = t->appendRow(); // a row without an amount keeps its amount cell empty
    // Its maturity is the transaction date itself, so its days are 0 too.
    t->setData(t->index(r, OrtVadeTable::Vade), QDate(2024, 3, 1));
    w.calculate();

    QTemporaryDir dir;
    const QString path = dir.filePath(u"ortalama.xls"_s);
    QString error;
    // On failure, writeToXls fills error, which is printed.
    QVERIFY2(w.writeToXls(path, &error), qPrintable(error));

    XlsWorkbook book(path);
    book.selectSheet(0);
    // A header row plus the three grid rows.
    QCOMPARE(book.rowCount(), 4);
    // Numbers come back without thousands grouping and with a decimal comma, e.g. 1000, 7,5 and
    // 992,5; empty text cells read as empty strings.
    const QList<QStringList> expected{
        {u"Vade"_s, u"Tutar"_s, u"Belge No"_s, u"Borçlu"_s, u"Gün"_s, u"Valör"_s, u"Valör Tutar"_s},
        {u"31.03.2024"_s, u"1000"_s, u"B-17"_s, u"Gülay Şençalar"_s, u"30"_s, u"7,5"_s, u"992,5"_s},
        {u"30.04.2024"_s, u"3000"_s, QString(), QString(), u"60"_s, u"45"_s, u"2865"_s},
    };
    // The reader's rows and columns start at 1.
    for (int row = 0; row < expected.size(); ++row)
        for (int c = 0; c < expected[row].size(); ++c)
            QCOMPARE(book.cellText(row + 1, c + 1), expected[row][c]);
    // The row without an amount: no amount, only what the calculation wrote.
    QCOMPARE(book.cellText(4, 1), u"01.03.2024"_s);
    QCOMPARE(book.cellText(4, 2), QString());
    // Its share is 0 because it has no amount.
    QCOMPARE(book.cellText(4, 6), u"0"_s);
}

void TestOrtVadeXls::unwritablePathGivesTheReason()
{
    TFrm_Ortalama_Vade w;
    w.table()->appendRow();
    QTemporaryDir dir;
    QString error;
    // The subfolder does not exist in the new temporary folder, so the file cannot be created. The
    // call returns false and puts the reason in error.
    QVERIFY(!w.writeToXls(dir.filePath(u"yok/ortalama.xls"_s), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestOrtVadeXls)
#include "test_ort_vade_xls.moc"
