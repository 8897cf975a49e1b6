/*
 * Paints the grid icons at first use. Each public function builds a 16 by 16 pixmap once, keeps
 * the QIcon in a function-local static and returns copies of it afterwards. paid and unpaid share
 * disc, which draws a filled circle with a darker rim and either a white tick or a clock hand.
 * Because QPixmap is used, the first call has to come after the application object exists.
 */
#include "widgets/gridicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ks::icons {

namespace {

QPixmap canvas()
{
    QPixmap pm(16, 16);
    // The transparent fill lets only the drawn shapes show over the row's background.
    pm.fill(Qt::transparent);
    return pm;
}

QIcon disc(const QColor &fill, bool tick)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The rim is the fill colour darkened by darker(140), so each disc gets a matching outline.
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (tick) {
        QPainterPath path;
        path.moveTo(4.5, 8.5);
        path.lineTo(7, 11);
        path.lineTo(11.5, 5.5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else {
        // A clock hand: still waiting for the money.
        p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
        p.drawLine(QPointF(8, 8.5), QPointF(10.5, 10));
    }
    return QIcon(pm);
}

} // namespace

QIcon paid()
{
    // Built on the first call only; later calls return the same icon.
    static const QIcon icon = disc(QColor(46, 160, 67), true);
    return icon;
}

QIcon unpaid()
{
    static const QIcon icon = disc(QColor(214, 69, 65), false);
    return icon;
}

QIcon noteFile()
{
    static const QIcon icon = [] {
        QPixmap pm = canvas();
        QPainter p(&pm);
        p.setPen(QColor(90, 110, 140));
        p.setBrush(QColor(255, 252, 230));
        p.drawRect(3, 1, 10, 13);
        p.setPen(QColor(120, 140, 170));
        // Draws four rule lines, at y 4, 6, 8 and 10.
        for (int y = 4; y <= 11; y += 2)
            p.drawLine(5, y, 11, y);
        return QIcon(pm);
    }();
    return icon;
}

QIcon debtor()
{
    static const QIcon icon = [] {
        QPixmap pm = canvas();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 170));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(2.5, 8.5, 11, 6.5), 3, 3);
        return QIcon(pm);
    }();
    return icon;
}

QIcon collection()
{
    static const QIcon icon = [] {
        QPixmap pm = canvas();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(160, 120, 20));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(150, 110, 10), 1.5));
        p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 11.5));
        p.drawLine(QPointF(6.5, 11.5), QPointF(10.5, 9.5));
        p.drawLine(QPointF(5, 8), QPointF(9.5, 6));
        return QIcon(pm);
    }();
    return icon;
}

} // namespace ks::icons
