/*
 * Measures and lays out memo text in 96-dpi design pixels. TextMeasurer measures against a 1×1
 * image set to 96 dpi, so the metrics do not depend on the screen, and caches one QFontMetricsF
 * per style index. layoutText splits the text at newlines, breaks long paragraphs greedily at
 * blanks, places each run by its horizontal alignment and sets baselines by the vertical
 * alignment. It flags overflow when a run or the whole block exceeds the box by more than half a
 * pixel. fontForDevice rescales a font so that painting on another dpi keeps the design size.
 */
#include "reports/textlayout.h"

#include <QHash>
#include <QImage>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

struct TextMeasurer::Impl
{
    QImage reference;
    std::vector<std::unique_ptr<QFontMetricsF>> cache;
};

TextMeasurer::TextMeasurer() : d(std::make_unique<Impl>())
{
    d->reference = QImage(1, 1, QImage::Format_RGB32);
    // 96 dots per inch expressed per metre: 96 / 0.0254 ≈ 3780.
    const int dotsPerMeter = int(std::lround(96.0 / 0.0254));
    d->reference.setDotsPerMeterX(dotsPerMeter);
    d->reference.setDotsPerMeterY(dotsPerMeter);
}

TextMeasurer::~TextMeasurer() = default;

const QFontMetricsF &TextMeasurer::metrics(const std::vector<ItemStyle> &styles, int style)
{
    // The cache grows to the size of styles the first time an index past its end is asked for. A
    // slot is filled on first use and reused afterwards, keyed only by index.
    if (int(d->cache.size()) <= style)
        d->cache.resize(styles.size());
    auto &slot = d->cache[style];
    if (!slot)
        slot = std::make_unique<QFontMetricsF>(styles[style].font, &d->reference);
    return *slot;
}

QFont makeFont(const FontSpec &font)
{
    QFont f(font.family);
    // At least 1 point, so a zero or tiny template height still gives a usable font.
    f.setPointSizeF(qMax(1.0, font.pointSize()));
    f.setBold(font.style & 1);
    f.setItalic(font.style & 2);
    f.setUnderline(font.style & 4);
    f.setStrikeOut(font.style & 8);
    // Unhinted advances are the same on screen, printer and PDF, so lines
    // broken once fit everywhere.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFont fontForDevice(const QFont &font, double dpi)
{
    QFont f = font;
    // Points are scaled by 96 / dpi; e.g. 10 pt on a 600-dpi device becomes 10 × 96 / 600 = 1.6
    // pt. A dpi of zero or less leaves the font unchanged.
    if (dpi > 0)
        f.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
    return f;
}

double textWidth(const QString &text, const QFontMetricsF &fm)
{
    double w = 0;
    for (const QString &line : text.split(u'\n'))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

double layoutText(PageItem &item, const ItemStyle &style, const QFontMetricsF &fm, double boxWidth,
                  double boxHeight)
{
    item.runs.clear();
    item.overflow = false;
    const QString &text = item.text;
    if (text.isEmpty())
        return 0;
    // Width left for text between the horizontal gaps.
    const double inner = boxWidth - 2 * style.gapX;
    auto width = [&](int start, int length) {
        return fm.horizontalAdvance(text.mid(start, length));
    };
    auto addRun = [&](int start, int length, bool justify) {
        // Trailing blanks are dropped from each run, so they neither shift right-aligned or
        // centred text nor count toward overflow.
        while (length > 0 && text.at(start + length - 1) == u' ')
            --length;
        TextRun run;
        run.start = start;
        run.length = length;
        const double w = width(start, length);
        switch (style.hAlign) {
        case HAlign::Left:
        case HAlign::Block:
            run.x = float(style.gapX);
            break;
        case HAlign::Right:
            run.x = float(boxWidth - style.gapX - w);
            break;
        case HAlign::Center:
            run.x = float((boxWidth - w) / 2);
            break;
        }
        // Block alignment stretches a run to the inner width only when the run ends at a wrap
        // rather than a paragraph end and contains a blank to widen.
        if (justify && style.hAlign == HAlign::Block && text.mid(start, length).contains(u' '))
            run.justifyWidth = float(inner);
        if (w > inner + 0.5)
            item.overflow = true;
        item.runs.append(run);
    };

    int pos = 0;
    const int n = int(text.size());
    // The test pos <= n lets text ending in a newline produce a final empty run; each pass handles
    // one paragraph up to the next newline.
    while (pos <= n) {
        int end = int(text.indexOf(u'\n', pos));
        if (end < 0)
            end = n;
        const int length = end - pos;
        // A paragraph that fits, or any paragraph when wrapping is off, becomes a single run even
        // when it is too wide.
        if (!style.wordWrap || length == 0 || width(pos, length) <= inner) {
            addRun(pos, length, false);
        } else {
            // Greedy breaking at blanks; a word longer than the line is cut.
            int lineStart = pos;
            while (lineStart < end) {
                int fit = lineStart;
                int probe = lineStart;
                // Extends fit one word at a time for as long as the line from lineStart through
                // that word still fits.
                while (probe < end) {
                    int wordEnd = int(text.indexOf(u' ', probe));
                    if (wordEnd < 0 || wordEnd > end)
                        wordEnd = end;
                    if (width(lineStart, wordEnd - lineStart) > inner)
                        break;
                    fit = wordEnd;
                    probe = wordEnd + 1;
                }
                // When not even the first word fits, characters are added while they fit, always
                // at least one, so every pass advances.
                if (fit == lineStart) {
                    fit = lineStart + 1;
                    while (fit < end && width(lineStart, fit + 1 - lineStart) <= inner)
                        ++fit;
                }
                int next = fit;
                // Blanks at the break are skipped, so the next line starts at the following word;
                // a run is justified only when more text follows in the paragraph.
                while (next < end && text.at(next) == u' ')
                    ++next;
                addRun(lineStart, fit - lineStart, next < end);
                lineStart = next;
            }
        }
        pos = end + 1;
    }

    const int lines = int(item.runs.size());
    // Lines stack at the font height with lineSpacing between them; e.g. 3 lines at height 15 with
    // spacing 2 need 45 + 4 = 49, and twice gapY is added for needed.
    const double textHeight = lines * fm.height() + (lines - 1) * style.lineSpacing;
    double top = style.gapY;
    if (style.vAlign == VAlign::Bottom)
        top = boxHeight - style.gapY - textHeight;
    else if (style.vAlign == VAlign::Center)
        top = (boxHeight - textHeight) / 2;
    for (int i = 0; i < lines; ++i)
        item.runs[i].baseline = float(top + i * (fm.height() + style.lineSpacing) + fm.ascent());
    const double needed = textHeight + 2 * style.gapY;
    if (needed > boxHeight + 0.5)
        item.overflow = true;
    // The needed height is returned even on overflow, so the caller can stretch the box.
    return needed;
}

} // namespace ks
