/*
 * Builds a white banner for the top of a dialog: a 32-pixel information icon on the left, and a
 * bold title above one line of text filling the rest. The caller places the strip in its layout;
 * the parent owns it.
 */
#include "due/headerstrip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace ks {

QWidget *makeHeaderStrip(const QString &title, const QString &line, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    // Without auto-fill the white Window colour in the palette would not be painted.
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, Qt::white);
    strip->setPalette(pal);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 6, 10, 6);
    auto *icon = new QLabel(strip);
    icon->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    auto *heading = new QLabel(title, strip);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    texts->addWidget(new QLabel(line, strip));
    row->addLayout(texts, 1);
    return strip;
}

} // namespace ks
