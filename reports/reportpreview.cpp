/*
 * Shows a prepared report in a modal dialog: a toolbar with print, PDF, zoom and page-navigation
 * controls above a scroll area holding one PreviewPages widget that stacks every page vertically.
 * PreviewPages keeps each page's top pixel at the current scale in m_tops. The dialog scrolls to
 * those tops when a page is chosen and maps the scroll position back to a page when the user
 * scrolls. m_scrolling marks scrolls the dialog starts itself, so the scroll-bar handler leaves
 * m_current alone. A zoom change first lays the pages out again, then scrolls back to the current
 * page, and printing and PDF export pass the report on to printReport and writePdf.
 */
#include "reports/reportpreview.h"

#include "platform/errors.h"
#include "platform/services.h"
#include "reports/painter.h"
#include "reports/report.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

// All pages stacked with a gap; paints only the pages in view.
class PreviewPages : public QWidget
{
public:
    // The report is held by reference, so it must outlive the widget. The grey window colour shows
    // in the gaps around the pages, and relayout runs here so the page tops and minimum size exist
    // before the first paint.
    PreviewPages(const PreparedReport &report, QWidget *parent) : QWidget(parent), m_report(report)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
        relayout();
    }

    // Widget pixels between pages and around the stack; the gap does not change with zoom.
    static constexpr int kGap = 12;

    // Design coordinates are 96-dpi pixels, so zoom times the logical dpi over 96 gives widget
    // pixels per design pixel; e.g. zoom 1.5 on a 144-dpi screen gives 1.5 × 1.5 = 2.25.
    double scale() const { return m_zoom * logicalDpiY() / 96.0; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom)
    {
        // Zoom is kept between 10 % and 800 %; relayout recomputes the page tops and widget size
        // before the repaint is queued.
        m_zoom = std::clamp(zoom, 0.1, 8.0);
        relayout();
        update();
    }
    int pageTop(int page) const
    {
        // An index outside the pages gives 0, so a report without pages still yields a valid
        // scroll target.
        return page >= 0 && page < int(m_tops.size()) ? m_tops[page] : 0;
    }
    int pageAt(int y) const
    {
        // Returns the last page whose top is at or above y plus one gap, because setCurrentPage
        // scrolls to a page top less one gap; e.g. with tops 12 and 1147, y = 1135 gives page 1.
        // With no pages it gives 0.
        int page = 0;
        for (int i = 0; i < int(m_tops.size()); ++i) {
            if (m_tops[i] <= y + kGap)
                page = i;
        }
        return page;
    }
    QSizeF largestPage() const
    {
        // Takes the widest width and the tallest height over all pages, possibly from different
        // pages; with no pages an A4 portrait size in design pixels is returned so the fit
        // functions still have a size.
        QSizeF size;
        for (const auto &p : m_report.pages)
            size = size.expandedTo(p.size);
        return size.isEmpty() ? QSizeF(210, 297) * kPixelsPerMm : size;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Pages are centred horizontally and only those meeting the exposed area are painted: an
        // offset dark shadow, a white sheet, then paintPage draws in design pixels through the
        // translation and scale, clipped to the sheet.
        QPainter painter(this);
        const double s = scale();
        for (int i = 0; i < int(m_report.pages.size()); ++i) {
            const QSizeF size = m_report.pages[i].size * s;
            const QRectF rect((width() - size.width()) / 2, m_tops[i], size.width(), size.height());
            if (!event->rect().intersects(rect.toAlignedRect()))
                continue;
            painter.fillRect(rect.translated(3, 3), QColor(60, 60, 60));
            painter.fillRect(rect, Qt::white);
            // save/restore keeps each page's clip and transform from carrying over to the next
            // page.
            painter.save();
            painter.setClipRect(rect);
            painter.translate(rect.topLeft());
            painter.scale(s, s);
            paintPage(painter, m_report, i);
            painter.restore();
        }
    }

private:
    void relayout()
    {
        // Each top is the previous top plus the previous page's scaled height rounded up plus one
        // gap, starting at kGap; e.g. two A4 pages (1122.5 design pixels tall) at scale 1 get tops
        // 12 and 12 + 1123 + 12 = 1147.
        const double s = scale();
        m_tops.clear();
        int y = kGap;
        double maxWidth = 0;
        for (const auto &p : m_report.pages) {
            m_tops.push_back(y);
            y += int(std::ceil(p.size.height() * s)) + kGap;
            maxWidth = std::max(maxWidth, p.size.width() * s);
        }
        // The minimum size sets the scroll range, and it stays two gaps high when there are no
        // pages. The widget takes the parent's width when that is wider, so the centring in
        // paintEvent uses the whole viewport.
        setMinimumSize(int(std::ceil(maxWidth)) + 2 * kGap, std::max(y, 2 * kGap));
        resize(std::max(minimumWidth(), parentWidget() ? parentWidget()->width() : 0),
               minimumHeight());
    }

    const PreparedReport &m_report;
    double m_zoom = 1.0;
    std::vector<int> m_tops;
};

// Builds the toolbar in order (output, zoom, navigation, close) and then the scroll area. The
// closing setZoom(1.0) selects the zoom entry, scrolls to page 0 and fills in the navigation
// state, so it must run after every control exists.
ReportPreview::ReportPreview(const PreparedReport &report, QWidget *parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(u"ReportPreview"_s);
    setWindowTitle(u"Önizleme"_s);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(true);
    // Without a window manager the maximised state means nothing: fill the work area as well.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"previewToolBar"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    // Creates a named toolbar action, sets a shortcut only when one is given, connects it to the
    // callable and returns it, so the navigation actions can be enabled and disabled later.
    auto addAction = [&](const QString &name, const QString &text, const QKeySequence &key,
                         auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    addAction(u"previewPrint"_s, u"Yazdır"_s, QKeySequence::Print, [this]() { print(); });
    addAction(u"previewPdf"_s, u"PDF Olarak Kaydet"_s, QKeySequence(), [this]() { exportPdf(); });
    bar->addSeparator();
    addAction(u"previewZoomOut"_s, u"Uzaklaş"_s, QKeySequence::ZoomOut,
              [this]() { setZoom(zoom() / 1.25); });
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(u"previewZoom"_s);
    // Each entry's data is the zoom factor, e.g. 1.25 for 125; setZoom finds entries by this
    // value.
    for (int percent : {25, 50, 75, 100, 125, 150, 200, 300, 400})
        m_zoomBox->addItem(u"%%1"_s.arg(percent), percent / 100.0);
    bar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });
    addAction(u"previewZoomIn"_s, u"Yakınlaş"_s, QKeySequence::ZoomIn,
              [this]() { setZoom(zoom() * 1.25); });
    addAction(u"previewFitWidth"_s, u"Sayfa Genişliği"_s, QKeySequence(), [this]() { fitWidth(); });
    addAction(u"previewFitPage"_s, u"Tam Sayfa"_s, QKeySequence(), [this]() { fitPage(); });
    bar->addSeparator();
    m_first = addAction(u"previewFirst"_s, u"İlk"_s, QKeySequence(Qt::CTRL | Qt::Key_Home),
                        [this]() { setCurrentPage(0); });
    m_previous = addAction(u"previewPrevious"_s, u"Önceki"_s, QKeySequence(Qt::Key_PageUp),
                           [this]() { setCurrentPage(m_current - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(u"previewPage"_s);
    m_pageBox->setRange(1, std::max(1, pageCount()));
    bar->addWidget(m_pageBox);
    // Values that already match m_current are ignored; updateNavigation also blocks the box's
    // signals while it sets the value.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) {
        if (value - 1 != m_current)
            setCurrentPage(value - 1);
    });
    m_pageTotal = new QLabel(bar);
    m_pageTotal->setObjectName(u"previewPageTotal"_s);
    bar->addWidget(m_pageTotal);
    m_next = addAction(u"previewNext"_s, u"Sonraki"_s, QKeySequence(Qt::Key_PageDown),
                       [this]() { setCurrentPage(m_current + 1); });
    m_last = addAction(u"previewLast"_s, u"Son"_s, QKeySequence(Qt::CTRL | Qt::Key_End),
                       [this]() { setCurrentPage(pageCount() - 1); });
    bar->addSeparator();
    addAction(u"previewClose"_s, u"Kapat"_s, QKeySequence(Qt::Key_Escape), [this]() { reject(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"previewScroll"_s);
    // Not resizable, because PreviewPages sets its own size in relayout; the scroll area only
    // scrolls it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pages = new PreviewPages(report, m_scroll);
    m_scroll->setWidget(m_pages);
    layout->addWidget(m_scroll, 1);
    // Every scroll reaches here, whether the user or setCurrentPage made it; m_scrolling tells
    // them apart.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this]() { syncCurrentPageFromScroll(); });

    setZoom(1.0);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const
{
    return int(m_report.pages.size());
}

int ReportPreview::currentPage() const
{
    return m_current;
}

void ReportPreview::setCurrentPage(int page)
{
    // With no pages, m_current stays 0 and nothing scrolls.
    if (pageCount() == 0)
        return;
    m_current = std::clamp(page, 0, pageCount() - 1);
    // The flag keeps syncCurrentPageFromScroll from recomputing m_current: near the end the scroll
    // bar may clamp the value, and pageAt would then give an earlier page than the one chosen.
    // Scrolling to the top less one gap shows the gap above the page.
    m_scrolling = true;
    m_scroll->verticalScrollBar()->setValue(m_pages->pageTop(m_current) - PreviewPages::kGap);
    m_scrolling = false;
    updateNavigation();
}

double ReportPreview::zoom() const
{
    return m_pages->zoom();
}

void ReportPreview::setZoom(double zoom)
{
    m_pages->setZoom(zoom);
    // An entry is selected only when the rounded percent matches a listed one; e.g. a fitted zoom
    // of 1.37 becomes 137, which is not listed, so the selection is cleared and the percent
    // appears as placeholder text.
    const int percent = int(std::lround(m_pages->zoom() * 100));
    const int index = m_zoomBox->findData(percent / 100.0);
    if (index >= 0) {
        m_zoomBox->setCurrentIndex(index);
    } else {
        m_zoomBox->setEditable(false);
        m_zoomBox->setCurrentIndex(-1);
        m_zoomBox->setPlaceholderText(u"%%1"_s.arg(percent));
    }
    // relayout moved every page top, so the view scrolls back to the current page.
    setCurrentPage(m_current);
}

void ReportPreview::fitWidth()
{
    // Viewport width less a gap on each side, divided by the largest page width at 100 % in widget
    // pixels; e.g. a 794-pixel A4 width and a 1000-pixel viewport give (1000 − 24) / 794 ≈ 1.23.
    const double available = m_scroll->viewport()->width() - 2.0 * PreviewPages::kGap;
    const double width = m_pages->largestPage().width() * m_pages->logicalDpiY() / 96.0;
    if (width > 0 && available > 0)
        setZoom(available / width);
}

void ReportPreview::fitPage()
{
    // The smaller of the width and height ratios makes the largest page fit entirely; an empty
    // page or viewport leaves the zoom unchanged.
    const QSizeF page = m_pages->largestPage() * (m_pages->logicalDpiY() / 96.0);
    const QSizeF available(m_scroll->viewport()->width() - 2.0 * PreviewPages::kGap,
                           m_scroll->viewport()->height() - 2.0 * PreviewPages::kGap);
    if (page.isEmpty() || available.isEmpty())
        return;
    setZoom(std::min(available.width() / page.width(), available.height() / page.height()));
}

void ReportPreview::updateNavigation()
{
    const int n = pageCount();
    // Signals are blocked so that setting the value does not call setCurrentPage again.
    m_pageBox->blockSignals(true);
    m_pageBox->setRange(1, std::max(1, n));
    m_pageBox->setValue(m_current + 1);
    m_pageBox->blockSignals(false);
    m_pageTotal->setText(u" / %1 "_s.arg(n));
    // With no pages n − 1 is −1, so all four navigation actions are disabled.
    m_first->setEnabled(m_current > 0);
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current < n - 1);
    m_last->setEnabled(m_current < n - 1);
}

void ReportPreview::syncCurrentPageFromScroll()
{
    // Ignores scrolls that setCurrentPage starts itself.
    if (m_scrolling)
        return;
    m_current = m_pages->pageAt(m_scroll->verticalScrollBar()->value());
    updateNavigation();
}

void ReportPreview::printTo(QPrinter *printer)
{
    // A dialog page range is 1-based and becomes 0-based, and a To below From prints only From;
    // e.g. pages 2–4 give from 1, to 3. A range starting at 0 prints every page, CurrentPage
    // prints only m_current, and anything else prints all pages.
    int from = 0, to = pageCount() - 1;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = printer->fromPage() - 1;
        to = std::max(from, printer->toPage() - 1);
    } else if (printer->printRange() == QPrinter::CurrentPage) {
        from = to = m_current;
    }
    printReport(m_report, printer, from, to);
}

void ReportPreview::exportPdfTo(const QString &path)
{
    writePdf(m_report, path);
}

void ReportPreview::print()
{
    // The printer is chosen through the application's services, given the page count; a false
    // result returns without printing. An Error thrown while printing is shown as a warning
    // instead of being passed on.
    QPrinter printer(QPrinter::HighResolution);
    if (!servicesOf(this).printers().choose(this, printer, pageCount()))
        return;
    try {
        printTo(&printer);
    } catch (const Error &e) {
        servicesOf(this).messages().warn(this, e.message(), u"Uyarı"_s);
    }
}

void ReportPreview::exportPdf()
{
    FileChooser::Request request;
    request.caption = u"PDF Olarak Kaydet"_s;
    request.filter = u"PDF dosyası (*.pdf)"_s;
    // An empty path stops the export. A name without a .pdf extension (checked case-insensitively)
    // gets one, and export errors are shown as a warning.
    QString path = servicesOf(this).files().saveFile(this, request);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    try {
        exportPdfTo(path);
    } catch (const Error &e) {
        servicesOf(this).messages().warn(this, e.message(), u"Uyarı"_s);
    }
}

} // namespace ks
