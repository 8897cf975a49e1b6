/*
 * Drives the report preview window against a prepared multi-page list through its toolbar actions,
 * page spin box, zoom combo and PDF export, then checks that showPreview opens a modal, maximised
 * dialog. initTestCase prepares the report once with 150 rows and both tests reuse that result.
 * Widgets and actions are found by object name, so those names are part of what is tested.
 */
#include "reports/memorydatasource.h"
#include "reports/report.h"
#include "reports/reportpreview.h"
#include "reporttestutil.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using reporttest::fixture;

class TestReportPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void navigatesAndZooms();
    void showPreviewIsModalAndMaximised();

private:
    ks::MemoryDataSource m_items{{u"NAME"_s, u"AMOUNT"_s}};
    ks::Report m_report;
};

void TestReportPreview::initTestCase()
{
    for (int i = 1; i <= 150; ++i)
        m_items.addRow({u"Kalem %1"_s.arg(i), double(i)});
    m_report.load(fixture(u"list.fr3"_s));
    m_report.bind(u"Fr_Items"_s, &m_items);
    // The navigation checks jump to page index 2, so at least three pages are required.
    QVERIFY(m_report.prepare().pages.size() >= 3);
}

void TestReportPreview::navigatesAndZooms()
{
    const int pages = int(m_report.prepared().pages.size());
    ks::ReportPreview preview(m_report.prepared());
    preview.resize(900, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.pageCount(), pages);
    QCOMPARE(preview.zoom(), 1.0); // opens at 100 %
    auto action = [&](const char *name) {
        return preview.findChild<QAction *>(QString::fromLatin1(name));
    };
    auto *pageBox = preview.findChild<QSpinBox *>(u"previewPage"_s);
    auto *total = preview.findChild<QLabel *>(u"previewPageTotal"_s);
    auto *zoomBox = preview.findChild<QComboBox *>(u"previewZoom"_s);
    QVERIFY(pageBox && total && zoomBox);
    for (const char *name :
         {"previewPrint", "previewPdf", "previewFirst", "previewPrevious", "previewNext",
          "previewLast", "previewZoomIn", "previewZoomOut", "previewClose"})
        QVERIFY2(action(name), name);
    // The label next to the spin box reads " / N "; the spin box counts from 1 while currentPage
    // counts from 0.
    QCOMPARE(total->text(), u" / %1 "_s.arg(pages));
    QCOMPARE(pageBox->value(), 1);
    QVERIFY(!action("previewPrevious")->isEnabled());

    action("previewNext")->trigger();
    QCOMPARE(preview.currentPage(), 1);
    QCOMPARE(pageBox->value(), 2);
    action("previewLast")->trigger();
    QCOMPARE(preview.currentPage(), pages - 1);
    QVERIFY(!action("previewNext")->isEnabled());
    // Setting the spin box to 2 moves to index 1, the one-based to zero-based mapping.
    pageBox->setValue(2);
    QCOMPARE(preview.currentPage(), 1);
    action("previewFirst")->trigger();
    QCOMPARE(preview.currentPage(), 0);

    action("previewZoomIn")->trigger();
    // One zoom-in step from 100 % gives 125 %, shown in the combo as %125.
    QCOMPARE(preview.zoom(), 1.25);
    QCOMPARE(zoomBox->currentText(), u"%125"_s);
    preview.setZoom(2.0);
    QCOMPARE(zoomBox->currentText(), u"%200"_s);
    preview.setCurrentPage(2); // still lands on the page at another zoom
    QCOMPARE(preview.currentPage(), 2);
    preview.fitWidth();
    QVERIFY(preview.zoom() < 2.0);

    QTemporaryDir dir;
    preview.exportPdfTo(dir.filePath(u"p.pdf"_s));
    QVERIFY(QFileInfo(dir.filePath(u"p.pdf"_s)).size() > 1000);

    action("previewClose")->trigger();
    QVERIFY(!preview.isVisible());
}

void TestReportPreview::showPreviewIsModalAndMaximised()
{
    bool seen = false;
    // showPreview blocks in its own event loop, so the checks run from a zero-delay timer fired
    // inside that loop and reject the dialog to let it return.
    QTimer::singleShot(0, this, [&]() {
        auto *preview = qobject_cast<ks::ReportPreview *>(QApplication::activeModalWidget());
        QVERIFY(preview);
        seen = true;
        QVERIFY(preview->isModal());
        QVERIFY(preview->windowState() & Qt::WindowMaximized);
        QCOMPARE(preview->pageCount(), int(m_report.prepared().pages.size()));
        preview->reject();
    });
    m_report.showPreview();
    // seen proves the timer ran; a failing QVERIFY inside the lambda only returns from the lambda.
    QVERIFY(seen);
}

QTEST_MAIN(TestReportPreview)
#include "test_reportpreview.moc"
