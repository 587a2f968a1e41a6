// The window icon: the logo's gold Q on its gold-rimmed blue disc, simplified so that it still
// reads at 16 pixels.
#include "WindowIcon.h"

#include <QPainter>
#include <QRadialGradient>

// Drawn in a 32-unit square and scaled. At 16 pixels the rim would run into the Q, so the small
// icon leaves it out and widens the Q's stroke instead.
QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    const bool small = size < 32;

    QRadialGradient disc(QPointF(16, 12), 18);
    disc.setColorAt(0, QColor(0x4f86ff));
    disc.setColorAt(1, QColor(small ? 0x1c36b8 : 0x0a1470));
    painter.setBrush(disc);
    if (small) {
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(16, 16), 16, 16);
    } else {
        painter.setPen(QPen(QColor(0xf7c520), 2));
        painter.drawEllipse(QPointF(16, 16), 14.5, 14.5);
    }

    const QPen gold(QColor(0xffd23a), small ? 5 : 3.6, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(gold);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(15, 14.5), 6.5, 6.5);
    painter.drawLine(QPointF(17.5, 17.5), QPointF(23.5, 24));
    return image;
}
