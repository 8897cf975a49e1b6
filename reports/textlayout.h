#pragma once

#include "reports/displaylist.h"

#include <QFontMetricsF>

#include <memory>
#include <vector>

namespace ks {

// Font metrics on a fixed 96-dpi reference, the same for layout on every
// machine, with one cached QFontMetricsF per style.
class TextMeasurer
{
public:
    TextMeasurer();
    ~TextMeasurer();
    const QFontMetricsF &metrics(const std::vector<ItemStyle> &styles, int style);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The font of a style for painting on `dpi`: sized so that one unit of the
// painter's (96-dpi) coordinates holds one design pixel.
QFont fontForDevice(const QFont &font, double dpi);

// A QFont for a template font, sized in points for 96 dpi.
QFont makeFont(const FontSpec &font);

// Breaks `item.text` into runs for a box of `boxWidth` x `boxHeight` (the box
// in the rotated frame) and returns the height the text needs.
double layoutText(PageItem &item, const ItemStyle &style, const QFontMetricsF &fm, double boxWidth,
                  double boxHeight);

// Width of the widest line of a text (for AutoWidth memos).
double textWidth(const QString &text, const QFontMetricsF &fm);

} // namespace ks
