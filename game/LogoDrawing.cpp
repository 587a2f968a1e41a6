#include "LogoDrawing.h"

#include <QPainter>
#include <QSvgRenderer>

void DrawLogo(QPainter& painter, const QString& file, const QRectF& target) {
    QSvgRenderer(file).render(&painter, target);
}

QImage LogoAsShownAt(const QString& file, const QRect& place, const QSize& windowSize,
                     const QColor& ground) {
    // Drawn on a canvas of the whole window at the control's place, so that every coordinate
    // is rounded as in the window itself; only the place is filled and copied.
    QImage canvas(windowSize, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&canvas);
        painter.fillRect(place, ground);
        painter.setClipRect(place);
        painter.translate(place.topLeft());
        DrawLogo(painter, file, QRectF(QPointF(), place.size()));
    }
    QImage drawn = canvas.copy(place);
    drawn.setOffset(place.topLeft());
    return drawn;
}
