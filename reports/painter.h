#pragma once

#include "reports/displaylist.h"

class QPainter;

namespace ks {

// Paints one prepared page in page pixels (96 dpi, origin at the paper's
// top-left corner). The caller scales the painter to its device; preview,
// printer and PDF all go through here.
void paintPage(QPainter &painter, const PreparedReport &report, int page);

// Scale that maps page pixels onto a device of the given resolution.
inline double pageScale(double deviceDpi)
{
    return deviceDpi / 96.0;
}

} // namespace ks
