// The table whose left band stays in place: the overlay covers the band, edits the band's
// cells, and hands the cursor back to the main view.
#include "widgets/fixedcolumnview.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ks;

class TestFixedColumnView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void overlayCoversTheBand();
    void bandCellsEditInTheOverlayAndTabMovesOn();
    void widthsFollowEitherPart();
    void finishEditingWritesOrDrops();

private:
    QLineEdit *openEditor(QTableView *part, const QModelIndex &index);

    QStandardItemModel *m_model = nullptr;
    FixedColumnView *m_view = nullptr;
};

void TestFixedColumnView::init()
{
    // Three rows of six columns, each item holding "row-column", so an unchanged cell such as
    // "1-4" can be recognised later.
    m_model = new QStandardItemModel(3, 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            m_model->setItem(r, c, new QStandardItem(u"%1-%2"_s.arg(r).arg(c)));
    m_view = new FixedColumnView;
    // The checks below expect columns 1 and 2 in the band and columns 3 onwards in the main view;
    // column 0 is hidden next.
    m_view->setFixedColumns(1, 2);
    m_view->setModel(m_model);
    m_view->setColumnHidden(0, true);
    // At 150 pixels each, the two band columns take 300 pixels.
    for (int c = 1; c < 6; ++c)
        m_view->setColumnWidth(c, 150);
    m_view->resize(400, 200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowActive(m_view));
}

void TestFixedColumnView::cleanup()
{
    delete m_view;
    delete m_model;
}

// Only looks the editor up: returns the line edit already open at index in the given part, or
// null, and opens nothing.
QLineEdit *TestFixedColumnView::openEditor(QTableView *part, const QModelIndex &index)
{
    auto *editor = qobject_cast<QLineEdit *>(part->indexWidget(index));
    return editor;
}

void TestFixedColumnView::overlayCoversTheBand()
{
    QTableView *fixed = m_view->fixedPart();
    QVERIFY(fixed->isVisible());
    // Two band columns of 150 plus 2 pixels give 302.
    QCOMPARE(fixed->width(), 302);
    for (int c = 0; c < 6; ++c)
        QCOMPARE(fixed->isColumnHidden(c), !m_view->isFixedColumn(c));
    // One selection model for both parts keeps a single current cell.
    QCOMPARE(fixed->selectionModel(), m_view->selectionModel());
    // With no focus of its own, the overlay leaves the keyboard with the main view.
    QCOMPARE(fixed->focusPolicy(), Qt::NoFocus);
    // Scrolling the rest leaves the band where it is.
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->maximum());
    QCOMPARE(fixed->pos().x(), m_view->frameWidth());
}

void TestFixedColumnView::bandCellsEditInTheOverlayAndTabMovesOn()
{
    const QModelIndex name = m_model->index(0, 1);
    m_view->setCurrentIndex(name);
    m_view->edit(name);
    QLineEdit *editor = openEditor(m_view->fixedPart(), name);
    QVERIFY(editor);
    // A band cell's editor opens in the overlay, not in the main view underneath.
    QVERIFY(!m_view->indexWidget(name));
    editor->selectAll();
    QTest::keyClicks(editor, u"Ali"_s);
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    // Tab writes the typed text to the model before moving on.
    QCOMPARE(m_model->index(0, 1).data().toString(), u"Ali"_s);
    // Tab edits the next cell: still in the band, then past it in the main view.
    QCOMPARE(m_view->currentIndex(), m_model->index(0, 2));
    editor = openEditor(m_view->fixedPart(), m_model->index(0, 2));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    QCOMPARE(m_view->currentIndex(), m_model->index(0, 3));
    QVERIFY(openEditor(m_view, m_model->index(0, 3)));
    QVERIFY(m_view->hasFocus() || m_view->isAncestorOf(QApplication::focusWidget()));
    // The next cell is not left under the band.
    QVERIFY(m_view->visualRect(m_model->index(0, 3)).left() >= 300);
}

void TestFixedColumnView::widthsFollowEitherPart()
{
    m_view->setColumnWidth(2, 120);
    QCOMPARE(m_view->fixedPart()->columnWidth(2), 120);
    // The width follows the columns: 120 + 150 + 2 = 272, and after column 1 goes to 100, 100 +
    // 120 + 2 = 222.
    QCOMPARE(m_view->fixedPart()->width(), 272);
    m_view->fixedPart()->setColumnWidth(1, 100);
    QCOMPARE(m_view->columnWidth(1), 100);
    QCOMPARE(m_view->fixedPart()->width(), 222);
}

void TestFixedColumnView::finishEditingWritesOrDrops()
{
    const QModelIndex name = m_model->index(1, 1);
    m_view->setCurrentIndex(name);
    m_view->edit(name);
    QLineEdit *editor = openEditor(m_view->fixedPart(), name);
    QVERIFY(editor);
    editor->setText(u"kept"_s);
    // true writes the editor's text to the model and closes the editor; false, at the second call,
    // closes it without writing, so that cell keeps 1-4.
    m_view->finishEditing(true);
    QCOMPARE(name.data().toString(), u"kept"_s);
    QVERIFY(!m_view->fixedPart()->indexWidget(name));

    const QModelIndex other = m_model->index(1, 4);
    m_view->setCurrentIndex(other);
    m_view->edit(other);
    editor = openEditor(m_view, other);
    QVERIFY(editor);
    editor->setText(u"dropped"_s);
    m_view->finishEditing(false);
    QCOMPARE(other.data().toString(), u"1-4"_s);
    QVERIFY(!m_view->indexWidget(other));
}

QTEST_MAIN(TestFixedColumnView)
#include "test_fixedcolumnview.moc"
