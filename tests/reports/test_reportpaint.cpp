/*
 * Renders a prepared report through a recording paint device and checks where text, lines,
 * rectangles, ellipses and pictures land, then exports PDFs and reads them back with the pdftotext
 * and pdfinfo command-line tools. initTestCase binds an in-memory data source whose single row
 * holds a PNG logo, installs a value callback and prepares the report once; the paint test and the
 * PDF test both reuse that prepared result. The recording engine maps every primitive through the
 * last transform it was given, so the test compares device coordinates with display-list
 * coordinates multiplied by the page scale. The paint test runs at a screen and a printer
 * resolution.
 */
#include "reports/amountwords.h"
#include "reports/memorydatasource.h"
#include "reports/painter.h"
#include "reports/report.h"
#include "reporttestutil.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using reporttest::fixture;
using reporttest::itemsNamed;

namespace {

// A paint target that records what the painter hands it, in device units.
class RecordingEngine : public QPaintEngine
{
public:
    // One drawn text item: its string, its position already mapped into device units, and the
    // font's point size as the painter handed it over.
    struct Text
    {
        QString text;
        QPointF pos;
        double pointSize;
    };
    QList<Text> texts;
    QList<QLineF> lines;
    QList<QRectF> rects;
    QList<QRectF> ellipses;
    QList<QRectF> images;
    // Last transform delivered by updateState; every draw call maps its geometry through it, so
    // the lists hold device coordinates rather than the painter's logical ones.
    QTransform transform;

    // Declaring every feature makes QPainter pass primitives and its transform straight to this
    // engine instead of emulating them.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override
    {
        // Only transform changes are kept; the font arrives with each text item, so pen, brush and
        // font state are not needed.
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        texts.append({item.text(), transform.map(p), item.font().pointSizeF()});
    }
    void drawLines(const QLineF *l, int n) override
    {
        for (int i = 0; i < n; ++i)
            lines.append(transform.map(l[i]));
    }
    void drawRects(const QRectF *r, int n) override
    {
        for (int i = 0; i < n; ++i)
            rects.append(transform.mapRect(r[i]));
    }
    void drawEllipse(const QRectF &r) override { ellipses.append(transform.mapRect(r)); }
    // Polygons and paths are dropped; the checks only look at text, lines, rects, ellipses and
    // images.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    // Pictures may reach the engine as pixmaps or as images, so both land in the same images list.
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        images.append(transform.mapRect(r));
    }
    void drawImage(const QRectF &r, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        images.append(transform.mapRect(r));
    }
};

// An A4 device of fixed millimetre size whose pixel size follows the given dpi; it hands out its
// recording engine to any painter.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(int dpi) : m_dpi(dpi) {}
    // Mutable because paintEngine() is const but must return a writable engine.
    mutable RecordingEngine engine;
    QPaintEngine *paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            // Pixels are millimetres times dpi/25 in integer arithmetic, e.g. 210 * 96 / 25 = 806
            // at 96 dpi and 210 * 600 / 25 = 5040 at 600 dpi.
            return 210 * m_dpi / 25;
        case PdmHeight:
            return 297 * m_dpi / 25;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a ratio of 1, the scaled ratio equals the scale factor itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_dpi;
};

// Encodes a solid-colour image as PNG bytes for a blob field; the 8x8 size is what the test later
// uses to recognise the logo.
QByteArray pngBytes(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the tool's standard output; on failure to start, a timeout after 60 seconds or a
// non-zero exit it returns a marker with the tool's stderr, so the later contains() checks fail
// and print that message.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return u"<%1 failed: %2>"_s.arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestReportPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void paintsTheDisplayList_data();
    void paintsTheDisplayList();
    void pdfReadsBack();

private:
    // One-column data source; the row added in initTestCase carries the logo blob for the picture
    // read from a field.
    ks::MemoryDataSource m_ayar{{u"LOGO"_s}};
    ks::Report m_report;
};

void TestReportPaint::initTestCase()
{
    // The row must exist before prepare() so the field-based picture has data.
    m_ayar.addRow({pngBytes(QSize(8, 8), Qt::darkGreen)});
    m_report.load(fixture(u"shapes.fr3"_s));
    // The fixture must load with no warnings, otherwise the geometry checks would measure a partly
    // read layout.
    QVERIFY(m_report.warnings().isEmpty());
    m_report.bind(u"Fr_Senet_Ayar"_s, &m_ayar);
    // Matches senet_yazi case-insensitively and answers with the national amount words for
    // 1250.75; any other name gets nullopt.
    m_report.setValueCallback([](const QString &name) -> std::optional<QVariant> {
        if (name.compare(u"senet_yazi"_s, Qt::CaseInsensitive) == 0)
            return ks::amountInWordsNational(1250.75);
        return std::nullopt;
    });
    // Prepared last, after load, bind and the callback are in place; every test reads this one
    // prepared result.
    m_report.prepare();
}

void TestReportPaint::paintsTheDisplayList_data()
{
    QTest::addColumn<int>("dpi");
    // Two resolutions, so position and font-size checks must hold whatever the scale factor is.
    QTest::newRow("screen") << 96;
    QTest::newRow("printer") << 600;
}

void TestReportPaint::paintsTheDisplayList()
{
    QFETCH(int, dpi);
    const ks::PreparedReport &r = m_report.prepared();
    QCOMPARE(r.pages.size(), size_t(1));
    RecordingDevice device(dpi);
    // Multiplier from page units to device pixels; painting under painter.scale means the engine
    // records scaled coordinates.
    const double scale = ks::pageScale(dpi);
    {
        // The painter is scoped so painting ends before the recorded lists are read.
        QPainter painter(&device);
        painter.scale(scale, scale);
        ks::paintPage(painter, r, 0);
    }
    const RecordingEngine &e = device.engine;
    auto findText = [&](const QString &text) -> const RecordingEngine::Text * {
        for (const auto &t : e.texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    };
    // A Manhattan distance under 0.05 device units counts as the same point.
    auto near = [](QPointF a, QPointF b) { return (a - b).manhattanLength() < 0.05; };

    // Plain memos: every line where the display list put it, at the designed size.
    for (const QString &name : {u"Boxed"_s, u"Words"_s}) {
        const ks::PageItem *item = itemsNamed(r, 0, name).at(0);
        QCOMPARE(item->runs.size(), 1);
        const auto *t = findText(item->line(0));
        QVERIFY2(t, qPrintable(item->line(0)));
        // Text is drawn at the item's top-left plus the run's x and baseline, all in page units,
        // so the device position is that sum times the scale.
        const QPointF expected =
            (item->rect.topLeft() + QPointF(item->runs[0].x, item->runs[0].baseline)) * scale;
        QVERIFY2(near(t->pos, expected), qPrintable(u"%1,%2"_s.arg(t->pos.x()).arg(t->pos.y())));
        const double designed = r.styles[item->style].font.pointSizeF();
        // The recorded size must equal the designed size times 96/dpi; for the 12 pt box at 600
        // dpi that is 12 * 96 / 600 = 1.92.
        QVERIFY(qAbs(t->pointSize * dpi / 96.0 - designed) < 0.01);
    }
    QCOMPARE(itemsNamed(r, 0, u"Words"_s).at(0)->text, u"BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr "_s);
    QCOMPARE(r.styles[itemsNamed(r, 0, u"Boxed"_s).at(0)->style].font.pointSizeF(), 12.0);
    QVERIFY(r.styles[itemsNamed(r, 0, u"Boxed"_s).at(0)->style].font.bold());

    // Centred both ways inside the box.
    const ks::PageItem *boxed = itemsNamed(r, 0, u"Boxed"_s).at(0);
    // Centre of the first line: its x offset plus half its measured width, which must be within 2
    // units of the box's middle.
    const double center =
        boxed->runs[0].x +
        QFontMetricsF(r.styles[boxed->style].font).horizontalAdvance(boxed->line(0)) / 2;
    QVERIFY(qAbs(center - boxed->rect.width() / 2) < 2);

    // Rotated by 90 degrees: reads upwards from the bottom-left corner.
    const ks::PageItem *rotated = itemsNamed(r, 0, u"Rotated"_s).at(0);
    const auto *up = findText(u"DİKEY YAZI"_s);
    QVERIFY(up);
    // After the quarter turn the run's baseline becomes a distance from the left edge and its x
    // offset a distance up from the bottom edge.
    const QPointF upExpected(rotated->rect.left() + rotated->runs[0].baseline,
                             rotated->rect.bottom() - rotated->runs[0].x);
    QVERIFY(near(up->pos, upExpected * scale));

    // Justified text: every word is drawn, lines spread to the full width.
    const ks::PageItem *wrapped = itemsNamed(r, 0, u"Wrapped"_s).at(0);
    // More than two lines, the first stretched by a positive justify width and the last with zero,
    // meaning unstretched.
    QVERIFY(wrapped->runs.size() > 2);
    QVERIFY(wrapped->runs[0].justifyWidth > 0);
    QCOMPARE(wrapped->runs[wrapped->runs.size() - 1].justifyWidth, 0.f);
    QStringList drawnWords;
    // Words are gathered from every drawn text item, so the check holds whether a justified line
    // is drawn whole or in pieces.
    for (const auto &t : e.texts)
        drawnWords += t.text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : wrapped->text.split(u' '))
        QVERIFY2(drawnWords.contains(word), qPrintable(word));
    QVERIFY(findText(wrapped->line(wrapped->runs.size() - 1))); // the last line stays as it is

    // Frame (four sides of the box) and the rule, in page pixels times the scale.
    const QRectF box(boxed->rect.topLeft() * scale, boxed->rect.size() * scale);
    // Sides are matched by start point only: exactly four lines must start at the top-left,
    // top-right or bottom-left corner of the scaled box.
    int frameSides = 0;
    for (const QLineF &l : e.lines) {
        if (near(l.p1(), box.topLeft()) || near(l.p1(), box.topRight()) ||
            near(l.p1(), box.bottomLeft()))
            ++frameSides;
    }
    QCOMPARE(frameSides, 4);
    const ks::PageItem *rule = itemsNamed(r, 0, u"Rule"_s).at(0);
    QCOMPARE(rule->kind, ks::PageItem::Kind::Line);
    // The rule must run from its rect's top-left to its bottom-right, both scaled.
    QVERIFY(std::any_of(e.lines.begin(), e.lines.end(), [&](const QLineF &l) {
        return near(l.p1(), rule->rect.topLeft() * scale) &&
               near(l.p2(), rule->rect.bottomRight() * scale);
    }));
    QCOMPARE(r.styles[rule->style].frame.color, QColor(255, 0, 0));
    // Fill of the box, the ellipse, and three pictures (two embedded, one from the blob field).
    QVERIFY(std::any_of(e.rects.begin(), e.rects.end(), [&](const QRectF &rc) {
        return near(rc.topLeft(), box.topLeft()) && near(rc.bottomRight(), box.bottomRight());
    }));
    QCOMPARE(e.ellipses.size(), 1);
    QCOMPARE(e.images.size(), 3);
    // Three pictures drawn and three images held by the prepared report, one per picture item.
    QCOMPARE(r.images.size(), size_t(3));
    const ks::PageItem *embedded = itemsNamed(r, 0, u"Embedded"_s).at(0);
    // The first embedded picture decodes to a 4x2 image with a pure red first pixel; the second
    // starts with pure blue.
    QCOMPARE(r.images[embedded->image].size(), QSize(4, 2));
    QCOMPARE(r.images[embedded->image].pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(r.images[itemsNamed(r, 0, u"Embedded2"_s).at(0)->image].pixelColor(0, 0),
             QColor(0, 0, 255));
    QCOMPARE(r.images[itemsNamed(r, 0, u"Logo"_s).at(0)->image].size(), QSize(8, 8));
}

void TestReportPaint::pdfReadsBack()
{
    // The PDF files live in a temporary directory removed when the test returns.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"rapor.pdf"_s);
    m_report.exportPdf(path);
    // -layout keeps the page's line structure and '-' sends the text to standard output.
    const QString text = run(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    QVERIFY2(text.contains(u"ÇERÇEVELİ ŞİŞ ĞÜÖ"_s), qPrintable(text));
    QVERIFY2(text.contains(u"BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr"_s), qPrintable(text));
    QVERIFY(text.contains(u"dokuz on"_s));

    // A list over several pages: one PDF page per prepared page, A4 in size.
    ks::MemoryDataSource items({u"NAME"_s, u"AMOUNT"_s});
    // Rows are numbered 1 to 120 so the last one can be looked for on the final page.
    for (int i = 1; i <= 120; ++i)
        items.addRow({u"Kalem %1"_s.arg(i), i * 1.0});
    ks::Report list;
    list.load(fixture(u"list.fr3"_s));
    list.bind(u"Fr_Items"_s, &items);
    const int pages = int(list.prepare().pages.size());
    const QString listPath = dir.filePath(u"liste.pdf"_s);
    list.exportPdf(listPath);
    const QString info = run(u"pdfinfo"_s, {listPath});
    // The PDF must have exactly one page per prepared page.
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(pages))), qPrintable(info));
    // 595 x 842 points is A4 at 72 points per inch.
    QVERIFY2(info.contains(u"595 x 842 pts"_s), qPrintable(info));
    const QString last =
        run(u"pdftotext"_s, {u"-f"_s, QString::number(pages), u"-l"_s, QString::number(pages),
                             u"-layout"_s, listPath, u"-"_s});
    QVERIFY2(last.contains(u"Kalem 120"_s), qPrintable(last));
    QVERIFY2(last.contains(u"Sayfa %1 / %1"_s.arg(pages)), qPrintable(last));
    // The first row must not repeat on the last page; the newline keeps it from matching Kalem 10
    // to Kalem 120.
    QVERIFY(!last.contains(u"Kalem 1\n"_s));
}

QTEST_MAIN(TestReportPaint)
#include "test_reportpaint.moc"
