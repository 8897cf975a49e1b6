// One date and one amount typed the same way into a DataGrid over a real dataset and into the
// average maturity window: both keep the same value, or both refuse it with the same box.
#include "calculators/ort_vade.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "platform/formats.h"
#include "platform/services.h"
#include "tests/support/testdb.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ks;

namespace {

// The row seeded for the grid holds this date and a TUTAR of 10, which is 1000 kuruş; the maturity
// window's row is given the same two values, so a refused entry must leave both windows showing
// these.
const QDate kStoredDate(2026, 3, 1);
constexpr qint64 kStoredCents = 1000;

// What one window made of the typed texts.
struct Outcome
{
    QVariant date;  // QDate, or invalid when the cell stayed empty
    QVariant cents; // qint64, or invalid when the cell stayed empty
    QList<ScriptedMessages::Shown> boxes;
    bool settled = false; // nothing left half edited
    // Only the maturity window can clear this: it stores amounts as doubles, and it is false when
    // the double is not exactly a whole number of kuruş.
    bool wholeKurus = true;
};

// Types into the cell's editor (opening it when needed) and presses Enter.
void typeIntoGridCell(QTableView *view, const QModelIndex &index, const QString &text)
{
    view->setCurrentIndex(index);
    // After Enter, the grid may already have opened the next cell's editor (moveToNextCell calls
    // edit), so edit is called only when the cell has none.
    if (!view->indexWidget(index))
        view->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(index));
    // On failure QVERIFY returns from this void helper, leaving the rest of the typing undone.
    QVERIFY(editor);
    // Selecting first makes the typed keys replace the cell's text instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets queued work run before the next cell is typed, such as the grid's queued
    // restorePosition after a dataset re-read.
    QApplication::processEvents();
}

} // namespace

class TestCellEditorsInWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameValueAndSameBoxInBoth_data();
    void sameValueAndSameBoxInBoth();

private:
    Outcome typeIntoDataGrid(const QString &date, const QString &amount);
    Outcome typeIntoAverageMaturity(const QString &date, const QString &amount);

    // Test data and one connection shared by every data row, opened in initTestCase and released
    // in cleanupTestCase, the connection before the data it was opened on.
    std::unique_ptr<test::TestData> m_data;
    std::unique_ptr<fb::Connection> m_db;
};

void TestCellEditorsInWindows::initTestCase()
{
    m_data = std::make_unique<test::TestData>();
    m_db = std::make_unique<fb::Connection>(u"db"_s);
    m_db->setDatabaseName(m_data->companyPath());
    m_db->setPassword(u"quillbank"_s);
    m_db->connect();
}

void TestCellEditorsInWindows::cleanupTestCase()
{
    m_db->disconnect();
    m_db.reset();
    m_data.reset();
}

Outcome TestCellEditorsInWindows::typeIntoDataGrid(const QString &date, const QString &amount)
{
    Outcome out;
    // Each call starts from a single known row, ID 1, whatever an earlier data row posted.
    m_db->executeImmediate(u"DELETE FROM SENET_TAHSILAT"_s);
    m_db->executeImmediate(u"INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TARIH, TUTAR) "
                           u"VALUES (1, 1, '2026-03-01', 10)"_s);
    // Edits the dataset posts go through this transaction and are rolled back when the call ends.
    fb::Transaction tr(u"tr"_s, m_db.get());
    Dataset ds(u"Tbl_Senet_Tahsilat"_s, &tr);
    ds.setSelectSql(u"select * from senet_tahsilat order by id"_s);
    // Insert, update, delete and refresh statements built for SENET_TAHSILAT, so the dataset can
    // post the row the grid edits.
    const tables::EditStatements sql = tables::editStatements(
        u"SENET_TAHSILAT"_s, tables::senetTahsilat(), u"select * from senet_tahsilat"_s);
    ds.setInsertSql(sql.insert);
    ds.setUpdateSql(sql.update);
    ds.setDeleteSql(sql.remove);
    ds.setRefreshSql(sql.refresh);
    ds.open();

    Services services;
    // Records every box the window's services show, with caption, kind, icon and text, for
    // comparison afterwards.
    ScriptedMessages boxes(services);
    {
        // The window lives only in this block, so the grid and any editor still open are destroyed
        // before the dataset's state and values are read below.
        QWidget window;
        attachServices(&window, &services);
        auto *grid = new DataGrid(u"grid"_s, u"gridView"_s, &ds, &window);
        grid->setColumns({GridColumn{.name = u"tarih"_s,
                                     .caption = u"Tarih"_s,
                                     .field = u"TARIH"_s,
                                     .kind = ColumnKind::Date},
                          GridColumn{.name = u"tutar"_s,
                                     .caption = u"Tutar"_s,
                                     .field = u"TUTAR"_s,
                                     .kind = ColumnKind::Amount}});
        auto *lay = new QVBoxLayout(&window);
        lay->addWidget(grid);
        window.resize(400, 300);
        window.show();
        // QVERIFY cannot be used in a function returning Outcome, so a window that never becomes
        // active stops the run; keyboard and focus-out handling need it active.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("grid window not active");
        QTableView *v = grid->view();
        // The view shows the proxy, so the cell is addressed there; columnIndex finds the column
        // by its name in the setColumns list.
        typeIntoGridCell(v, grid->proxy()->index(0, grid->columnIndex(u"tarih"_s)), date);
        typeIntoGridCell(v, grid->proxy()->index(0, grid->columnIndex(u"tutar"_s)), amount);
    }
    // Browse means no insert or edit was left pending on the dataset.
    out.settled = ds.state() == Dataset::State::Browse;
    const QVariant d = ds.value(u"TARIH"_s);
    // NULL and invalid values both become an invalid QVariant, the Outcome convention for an empty
    // cell.
    out.date = d.isValid() && !d.isNull() ? QVariant(d.toDate()) : QVariant();
    if (const auto c = ds.centsAt(0, ds.fieldIndex(u"TUTAR"_s)))
        out.cents = *c;
    out.boxes = boxes.shown();
    ds.close();
    tr.rollback();
    return out;
}

Outcome TestCellEditorsInWindows::typeIntoAverageMaturity(const QString &date,
                                                          const QString &amount)
{
    Outcome out;
    Services services;
    ScriptedMessages boxes(services);
    TFrm_Ortalama_Vade w;
    attachServices(&w, &services);
    w.show();
    if (!QTest::qWaitForWindowActive(&w))
        qFatal("average maturity window not active");
    w.table()->appendRow();
    // The table starts empty: the stored values of the grid stand in the row first.
    w.table()->setData(w.table()->index(0, OrtVadeTable::Vade), kStoredDate);
    // 1000 kuruş enters as the double 10.0, the form the cell delegate writes amounts in.
    w.table()->setData(w.table()->index(0, OrtVadeTable::Tutar), double(kStoredCents) / 100.0);
    typeIntoGridCell(w.grid(), w.table()->index(0, OrtVadeTable::Vade), date);
    typeIntoGridCell(w.grid(), w.table()->index(0, OrtVadeTable::Tutar), amount);
    const OrtVadeTable::Row &row = w.table()->rows().at(0);
    if (row.vade.isValid())
        out.date = row.vade.toDate();
    if (row.tutar.isValid()) {
        const double value = row.tutar.toDouble();
        // toKurus rounds the stored double to kuruş; comparing the double with that value divided
        // by 100 exposes any part smaller than a kuruş.
        out.cents = toKurus(value);
        out.wholeKurus = value == double(toKurus(value)) / 100.0;
    }
    out.boxes = boxes.shown();
    // A refused value stays in its open cell, with the focus, to be corrected.
    out.settled = !w.grid()->isEditing() ||
                  QApplication::focusWidget() == w.grid()->indexWidget(w.grid()->currentIndex());
    return out;
}

void TestCellEditorsInWindows::sameValueAndSameBoxInBoth_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QDate>("expectedDate");
    QTest::addColumn<qint64>("expectedCents");
    QTest::addColumn<QStringList>("expectedBoxes");
    // The typed digits 31022026 show through the date mask as 31.02.2026, the text the warning
    // quotes; February 2026 has no 31st.
    const QString badDate = u"\"31.02.2026\" geçerli bir tarih değil. Tarihi gün.ay.yıl "
                            u"biçiminde giriniz (örnek: 15.01.2026)."_s;
    // A third decimal of 5 rounds away from zero: 1.234,565 becomes 1.234,57, that is 123457
    // kuruş.
    QTest::newRow("accepted, half kuruş up")
        << u"15012026"_s << u"1.234,565"_s << QDate(2026, 1, 15) << qint64(123457) << QStringList();
    // 2028 is a leap year, so 29.02.2028 is accepted; -1,005 rounds away from zero to -1,01, that
    // is -101 kuruş.
    QTest::newRow("accepted, half kuruş down")
        << u"29022028"_s << u"-1,005"_s << QDate(2028, 2, 29) << qint64(-101) << QStringList();
    // A refused date stays open in its cell; taking another cell reports it once more.
    QTest::newRow("refused") << u"31022026"_s << u"12a"_s << kStoredDate << kStoredCents
                             << QStringList{badDate, badDate,
                                            u"\"12a\" geçerli bir tutar değil. Tutarı 1.234,56 "
                                            u"biçiminde giriniz."_s};
    // Twenty nines, times 100 in kuruş, lie far beyond qint64, so the amount is refused like
    // malformed text.
    QTest::newRow("refused, overflow")
        << u"31022026"_s << u"99999999999999999999"_s << kStoredDate << kStoredCents
        << QStringList{badDate, badDate,
                       u"\"99999999999999999999\" geçerli bir tutar değil. Tutarı "
                       u"1.234,56 biçiminde giriniz."_s};
}

void TestCellEditorsInWindows::sameValueAndSameBoxInBoth()
{
    QFETCH(QString, date);
    QFETCH(QString, amount);
    QFETCH(QDate, expectedDate);
    QFETCH(qint64, expectedCents);
    QFETCH(QStringList, expectedBoxes);

    const Outcome grid = typeIntoDataGrid(date, amount);
    const Outcome maturity = typeIntoAverageMaturity(date, amount);
    // Both windows are held to the same expectations, so they agree on value, settledness and box
    // texts.
    for (const Outcome *o : {&grid, &maturity}) {
        QVERIFY(o->settled);
        QVERIFY(o->wholeKurus);
        QCOMPARE(o->date, QVariant(expectedDate));
        QCOMPARE(o->cents, QVariant(expectedCents));
        QStringList texts;
        for (const ScriptedMessages::Shown &s : o->boxes) {
            texts << s.text;
            QCOMPARE(s.caption, u"Uyarı"_s);
            QCOMPARE(s.kind, Messages::Kind::Warn);
        }
        QCOMPARE(texts, expectedBoxes);
    }
    // Icons are not checked against a fixed value; the two windows must only match each other, box
    // by box.
    QCOMPARE(grid.boxes.size(), maturity.boxes.size());
    for (qsizetype i = 0; i < grid.boxes.size(); ++i)
        QCOMPARE(grid.boxes[i].icon, maturity.boxes[i].icon);
}

// Creates the QApplication the widgets need and runs every slot, once per data row for the
// data-driven test.
QTEST_MAIN(TestCellEditorsInWindows)
#include "test_celleditors_windows.moc"
