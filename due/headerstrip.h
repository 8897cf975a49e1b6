#pragma once

#include <QString>

class QWidget;

namespace ks {

// The white strip at the top of the due windows: an icon, a bold title and one line.
QWidget *makeHeaderStrip(const QString &title, const QString &line, QWidget *parent);

} // namespace ks
