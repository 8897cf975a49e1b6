#pragma once

// A prepared report: pages as display lists in pixels at 96 dpi, with the
// text already broken into lines, so every paint target shows the same.

#include "reports/reportmodel.h"

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QStringList>
#include <QVarLengthArray>

#include <vector>

namespace ks {

// How one template object looks; shared by every item it produces.
struct ItemStyle
{
    QFont font; // point size as designed; the painter adapts it to the device
    QColor textColor;
    QColor fill;
    FrameSpec frame;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clipped = true;
    double gapX = 2;
    double gapY = 1;
    double lineSpacing = 2;
    int rotation = 0;
    bool stretched = true;
    bool keepAspectRatio = true;
    bool center = false;
    ShapeKind shape = ShapeKind::Rectangle;
    double curve = 0;
};

// One line of a memo: text[start, start + length) drawn with its baseline at
// (x, baseline) from the memo's top-left corner (in the rotated frame).
struct TextRun
{
    int start = 0;
    int length = 0;
    float x = 0;
    float baseline = 0;
    float justifyWidth = 0; // > 0: spread the words over this width
};

struct PageItem
{
    enum class Kind : quint8 { Memo, Line, Shape, Picture };
    Kind kind = Kind::Memo;
    bool overflow = false; // text runs past the memo's box
    int style = -1;        // index into PreparedReport::styles
    int image = -1;        // index into PreparedReport::images
    int object = -1;       // index into PreparedReport::objectNames
    QRectF rect;           // page pixels; a line goes from topLeft to bottomRight
    QString text;
    QVarLengthArray<TextRun, 1> runs;

    QString line(int i) const { return text.mid(runs[i].start, runs[i].length); }
};

struct PreparedPage
{
    QSizeF size;   // pixels
    QSizeF sizeMm; // millimetres
    std::vector<PageItem> items;
};

struct PreparedReport
{
    std::vector<ItemStyle> styles;
    std::vector<QImage> images;
    QStringList objectNames;
    std::vector<PreparedPage> pages;
};

} // namespace ks
