#include "LogoPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The formats of Qt's backing stores for 24-bit colour: premultiplied on X, plain on the
// offscreen platform. Drawing an opaque picture gives the same bytes in both.
constexpr QImage::Format DrawnFormat = QImage::Format_ARGB32_Premultiplied;

bool drawnLikeIn(QImage::Format format) {
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

void drawLogo(QPainter& painter, const QString& file, const QRectF& target) {
    QSvgRenderer(file).render(&painter, target);
}

// Whether `painter` paints onto the pixels that `drawn` was drawn for.
bool paintsWhereDrawn(const QPainter& painter, const QImage& drawn) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QPoint at = drawn.offset();
    return drawnLikeIn(static_cast<const QImage*>(device)->format()) &&
           painter.deviceTransform() == QTransform::fromTranslate(at.x(), at.y());
}

} // namespace

QImage LogoPicture::Drawn(const QString& file, const QRect& place, const QSize& windowSize,
                          const QColor& ground) {
    // Drawn on a canvas of the whole window at the control's place, so that every coordinate
    // is rounded as in the window itself; only the place is filled and copied.
    QImage canvas(windowSize, DrawnFormat);
    {
        QPainter painter(&canvas);
        painter.fillRect(place, ground);
        painter.setClipRect(place);
        painter.translate(place.topLeft());
        drawLogo(painter, file, QRectF(QPointF(), place.size()));
    }
    QImage drawn = canvas.copy(place);
    drawn.setOffset(place.topLeft());
    return drawn;
}

void LogoPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (drawn_.valid()) {
        const QImage& drawn = drawn_.get();
        if (drawn.size() == size() && paintsWhereDrawn(painter, drawn)) {
            painter.drawImage(0, 0, drawn);
            return;
        }
    }
    drawLogo(painter, file_, QRectF(rect()));
}
