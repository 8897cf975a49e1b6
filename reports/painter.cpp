/*
 * Paints one prepared page with QPainter. paintPage walks the page's items in list order, looks up
 * each item's style in the report's style table and hands the item to the memo, line, shape or
 * picture painter. Memos are filled, then their laid-out text runs are drawn in a coordinate
 * system moved and rotated to the memo's box, then framed. Each step that changes font, clip or
 * transform saves and restores the painter, so the caller's scaling and later items are
 * unaffected.
 */
#include "reports/painter.h"

#include "reports/textlayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// An invalid colour falls back to black. The width is kept at 0.1 or more, so a zero width gives a
// thin line that scales with the page instead of Qt's one-pixel cosmetic pen. Flat caps end each
// line exactly at the rectangle's corners.
QPen framePen(const FrameSpec &frame)
{
    QPen pen(frame.color.isValid() ? frame.color : QColor(Qt::black));
    pen.setWidthF(std::max(0.1, frame.width));
    pen.setStyle(frame.style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Bits of frame.sides: 1 left, 2 right, 4 top, 8 bottom, so 0 draws nothing. A double frame adds a
// second line moved inward by twice the width; for example, width 1 on the left side puts it 2
// pixels to the right.
void drawFrame(QPainter &p, const QRectF &r, const FrameSpec &frame)
{
    if (!frame.sides)
        return;
    p.setPen(framePen(frame));
    auto side = [&](int bit, QPointF a, QPointF b, QPointF inward) {
        if (!(frame.sides & bit))
            return;
        p.drawLine(a, b);
        if (frame.isDouble) {
            const QPointF off = inward * (frame.width * 2);
            p.drawLine(a + off, b + off);
        }
    };
    side(1, r.topLeft(), r.bottomLeft(), QPointF(1, 0));
    side(2, r.topRight(), r.bottomRight(), QPointF(-1, 0));
    side(4, r.topLeft(), r.topRight(), QPointF(0, 1));
    side(8, r.bottomLeft(), r.bottomRight(), QPointF(0, -1));
}

// A run with justifyWidth of 0 or less is drawn as it stands. Otherwise the leftover width is
// spread evenly between words: justifyWidth 100 with three words measuring 70 in total gives gaps
// of 15. A single word gets gap 0, and runs of spaces collapse because empty parts are skipped.
void drawRun(QPainter &p, const PageItem &item, const TextRun &run)
{
    const QString line = item.text.mid(run.start, run.length);
    if (run.justifyWidth <= 0) {
        p.drawText(QPointF(run.x, run.baseline), line);
        return;
    }
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    // Metrics come from the painter's own device, so the measured widths match what drawText
    // renders.
    const QFontMetricsF fm(p.font(), p.device());
    double wordsWidth = 0;
    for (const QString &w : words)
        wordsWidth += fm.horizontalAdvance(w);
    const double gap = words.size() > 1 ? (run.justifyWidth - wordsWidth) / (words.size() - 1) : 0;
    double x = run.x;
    for (const QString &w : words) {
        p.drawText(QPointF(x, run.baseline), w);
        x += fm.horizontalAdvance(w) + gap;
    }
}

// Run coordinates are relative to the memo's top-left corner after rotation. The frame is drawn
// after restore(), so it stays unrotated and covers the text.
void paintMemo(QPainter &p, const PageItem &item, const ItemStyle &style, double dpi)
{
    const QRectF r = item.rect;
    if (style.fill.isValid())
        p.fillRect(r, style.fill);
    if (!item.runs.isEmpty()) {
        p.save();
        // Clipping applies only when the laid-out text overflows the box and the style asks for
        // it.
        if (item.overflow && style.clipped)
            p.setClipRect(r, Qt::IntersectClip);
        p.setFont(fontForDevice(style.font, dpi));
        p.setPen(style.textColor.isValid() ? style.textColor : QColor(Qt::black));
        // Rotation is in degrees. For 90 the origin moves to the bottom-left corner and the axes
        // turn -90, so text runs up the left edge. Angles that are not right angles rotate about
        // the box centre.
        switch (style.rotation) {
        case 0:
            p.translate(r.topLeft());
            break;
        case 90: // reads upwards
            p.translate(r.bottomLeft());
            p.rotate(-90);
            break;
        case 180:
            p.translate(r.bottomRight());
            p.rotate(180);
            break;
        case 270:
            p.translate(r.topRight());
            p.rotate(90);
            break;
        default:
            p.translate(r.center());
            p.rotate(-style.rotation);
            p.translate(-r.width() / 2, -r.height() / 2);
            break;
        }
        for (const TextRun &run : item.runs)
            drawRun(p, item, run);
        p.restore();
    }
    drawFrame(p, r, style.frame);
}

// Shapes use the same pen as frames. The brush is reset at the end so later drawing is not filled.
void paintShape(QPainter &p, const PageItem &item, const ItemStyle &style)
{
    const QRectF r = item.rect;
    p.setPen(framePen(style.frame));
    p.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
    switch (style.shape) {
    case ShapeKind::Rectangle:
        p.drawRect(r);
        break;
    case ShapeKind::RoundRectangle: {
        // A curve of 0 gives a quarter of the shorter side: for an 80x40 box the radius is 10.
        const double radius =
            style.curve > 0 ? style.curve * 2 : std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse:
        p.drawEllipse(r);
        break;
    case ShapeKind::Triangle:
        p.drawPolygon(
            QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case ShapeKind::Diamond:
        p.drawPolygon(
            QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                       QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        break;
    case ShapeKind::Diagonal1:
        p.drawLine(r.bottomLeft(), r.topRight());
        break;
    case ShapeKind::Diagonal2:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
    p.setBrush(Qt::NoBrush);
}

// An image index outside the report's image list draws nothing; the caller still draws the frame.
void paintPicture(QPainter &p, const PageItem &item, const ItemStyle &style,
                  const PreparedReport &report)
{
    if (item.image < 0 || item.image >= int(report.images.size()))
        return;
    const QImage &image = report.images[item.image];
    const QRectF r = item.rect;
    QRectF target;
    // A stretched image fills the box, or with keepAspectRatio takes the largest size that fits: a
    // 200x100 image in a 50x50 box becomes 50x25, at the top-left or centred. An unstretched image
    // keeps its natural size and is clipped to the box.
    if (style.stretched) {
        QSizeF size = r.size();
        if (style.keepAspectRatio)
            size = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(r.topLeft(), size);
        if (style.center)
            target.moveCenter(r.center());
    } else {
        target = QRectF(r.topLeft(), QSizeF(image.size()));
        if (style.center)
            target.moveCenter(r.center());
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
    p.restore();
}

} // namespace

// An out-of-range page index paints nothing. Items are painted in list order, so later items cover
// earlier ones.
void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= int(report.pages.size()))
        return;
    const PreparedPage &page = report.pages[pageIndex];
    // The device's logical vertical dpi picks the font size through fontForDevice; 96 is used when
    // the painter has no device.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem &item : page.items) {
        const ItemStyle &style = report.styles[item.style];
        switch (item.kind) {
        case PageItem::Kind::Memo:
            paintMemo(painter, item, style, dpi);
            break;
        case PageItem::Kind::Line:
            painter.setPen(framePen(style.frame));
            // A line item runs from its rectangle's top-left corner to its bottom-right corner.
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Kind::Shape:
            paintShape(painter, item, style);
            break;
        case PageItem::Kind::Picture:
            paintPicture(painter, item, style, report);
            drawFrame(painter, item.rect, style.frame);
            break;
        }
    }
    painter.restore();
}

} // namespace ks
