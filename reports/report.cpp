/*
 * Report keeps one template, datasets bound by lower-case name, a value callback and an optional
 * fixed time. prepare() runs a ReportEngine over these and caches the resulting pages until the
 * next prepare, load or clear. PDF export, printing and preview reuse the cached pages and prepare
 * only when none exist. writePdf and printReport paint each page through paintPage, scaled from
 * 96-dpi page pixels to the device, and set each page's paper size before starting it.
 */
#include "reports/report.h"

#include "platform/errors.h"
#include "reports/fr3reader.h"
#include "reports/painter.h"
#include "reports/reportpreview.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace ks {

Report::Report() = default;
Report::~Report() = default;

// Only the template and the prepared pages are reset; bindings, the value callback and the fixed
// time stay.
void Report::clear()
{
    m_template = ReportTemplate();
    m_prepared = PreparedReport();
    m_isPrepared = false;
}

bool Report::isEmpty() const
{
    return m_template.isEmpty();
}

// Because clear() runs first, a missing file or a reader that throws leaves an empty report rather
// than the previous template.
void Report::load(const QString &path)
{
    clear();
    if (!QFileInfo(path).isFile())
        return;
    m_template = Fr3Reader::readFile(path);
}

void Report::loadFromData(const QByteArray &xml, const QString &fileName)
{
    clear();
    m_template = Fr3Reader::read(xml, fileName);
}

// The name is lower-cased, so "Fr_Firma" and "fr_firma" are one binding, and binding again
// replaces the earlier pointer.
void Report::bind(const QString &dataSetName, ReportDataSource *source)
{
    if (source)
        m_sources.insert(dataSetName.toLower(), source);
    else
        m_sources.remove(dataSetName.toLower());
}

ReportDataSource *Report::binding(const QString &dataSetName) const
{
    return m_sources.value(dataSetName.toLower());
}

void Report::setValueCallback(ReportValueCallback callback)
{
    m_values = std::move(callback);
}

void Report::setCurrentDateTime(const QDateTime &now)
{
    m_now = now;
}

// The old pages are dropped and the flag is cleared before the engine runs. If the engine throws,
// nothing stale counts as prepared and the next output tries again. Without a fixed time, the
// clock is read again on each prepare.
const PreparedReport &Report::prepare()
{
    m_prepared = PreparedReport();
    m_isPrepared = false;
    ReportEngine engine(m_template, m_sources, m_values,
                        m_now.isValid() ? m_now : QDateTime::currentDateTime());
    m_prepared = engine.run();
    m_isPrepared = true;
    return m_prepared;
}

void Report::ensurePrepared()
{
    // The flag is tested rather than the page count, so a report that produced no pages still
    // counts as prepared.
    if (!m_isPrepared)
        prepare();
}

void Report::exportPdf(const QString &path)
{
    ensurePrepared();
    writePdf(m_prepared, path);
}

void Report::print(QPrinter *printer)
{
    ensurePrepared();
    printReport(m_prepared, printer);
}

void Report::showPreview(QWidget *parent)
{
    ensurePrepared();
    ReportPreview preview(m_prepared, parent);
    preview.exec();
}

namespace {

QPageLayout layoutFor(const PreparedPage &page)
{
    // Zero margins keep the page-pixel origin at the paper's corner. Orientation is always
    // portrait, so the page's millimetre size alone decides its shape.
    return QPageLayout(QPageSize(page.sizeMm, QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void writePdf(const PreparedReport &report, const QString &path)
{
    QPdfWriter writer(path);
    // An empty report still produces a PDF with one blank A4 page. Otherwise the first page's
    // layout must be set before begin(), because painting starts on that page.
    if (!writer.setPageLayout(report.pages.empty() ? QPageLayout(QPageSize(QPageSize::A4),
                                                                 QPageLayout::Portrait, QMarginsF())
                                                   : layoutFor(report.pages.front()))) {
        throw Error(u"PDF sayfa düzeni ayarlanamadı."_s);
    }
    // At 600 dpi, pageScale gives 600/96 = 6.25 device units per page pixel.
    writer.setResolution(600);
    writer.setCreator(u"Kavrin Senet"_s);
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(u"PDF dosyası yazılamadı: %1"_s.arg(path));
    const double scale = pageScale(writer.resolution());
    for (int i = 0; i < int(report.pages.size()); ++i) {
        if (i > 0) {
            // The next page's layout is set before newPage() so that the new page takes that
            // page's size.
            writer.setPageLayout(layoutFor(report.pages[i]));
            writer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, report, i);
        painter.restore();
    }
    painter.end();
}

// Nothing is printed for a null printer or an empty report. A toPage below 0 or past the end means
// the last page, and a fromPage below 0 becomes 0. setFullPage makes the printer's origin the
// paper corner, matching the zero-margin layouts.
void printReport(const PreparedReport &report, QPrinter *printer, int fromPage, int toPage)
{
    if (!printer || report.pages.empty())
        return;
    if (toPage < 0 || toPage >= int(report.pages.size()))
        toPage = int(report.pages.size()) - 1;
    fromPage = std::max(0, fromPage);
    printer->setFullPage(true);
    printer->setPageLayout(layoutFor(report.pages[fromPage]));
    QPainter painter;
    if (!painter.begin(printer))
        throw Error(u"Yazıcıya yazdırılamadı."_s);
    const double scale = pageScale(printer->resolution());
    for (int i = fromPage; i <= toPage; ++i) {
        if (i > fromPage) {
            printer->setPageLayout(layoutFor(report.pages[i]));
            printer->newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, report, i);
        painter.restore();
    }
    painter.end();
}

} // namespace ks
