/*
 * Draws the logo on a canvas of 100 × 100 units, scaled to the requested size.
 */
#include "startup/logo.h"

#include <QPainter>
#include <QPainterPath>

namespace startup {

QPixmap DrawLogo(int size) {
    // A size of zero or less falls back to 120 pixels.
    if (size <= 0) size = 120;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 128 the scale is 1.28, so the sheet's rectangle from 8 to 78 units covers about 10
    // to 100 pixels.
    const double s = size / 100.0;
    p.scale(s, s);

    // A green sheet of a plan with a parcel outlined on it and a leaf over its corner.
    p.setPen(QPen(QColor(40, 96, 95), 3));
    p.setBrush(QColor(226, 240, 226));
    p.drawRoundedRect(QRectF(8, 14, 70, 78), 6, 6);

    p.setPen(QPen(QColor(128, 64, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF parcel{QPointF(20, 34), QPointF(52, 26), QPointF(66, 58), QPointF(38, 80), QPointF(16, 62)};
    p.drawPolygon(parcel);
    p.setBrush(QColor(128, 64, 0));
    for (const QPointF& point : parcel) p.drawEllipse(point, 3, 3);

    // The leaf is closed by two cubic curves, from its stem at (58, 92) to its tip at (96, 20) and
    // back. The light line drawn over it is its vein.
    QPainterPath leaf;
    leaf.moveTo(58, 92);
    leaf.cubicTo(54, 58, 76, 34, 96, 20);
    leaf.cubicTo(100, 52, 86, 84, 58, 92);
    p.setPen(QPen(QColor(30, 90, 40), 2));
    p.setBrush(QColor(70, 150, 70));
    p.drawPath(leaf);
    p.setPen(QPen(QColor(220, 240, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 88), QPointF(92, 26));
    p.end();
    return pixmap;
}

} // namespace startup
