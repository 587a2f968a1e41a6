#include "LogoPicture.h"

#include "LogoDrawing.h"

#include <QPaintEngine>
#include <QPainter>

namespace {

// The formats of Qt's backing stores for 24-bit colour: premultiplied on X, plain on the
// offscreen platform. An opaque picture has the same bytes in both.
bool holdsLikeDrawn(QImage::Format format) {
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

// Whether `painter` paints onto the pixels that `drawn` was drawn for.
bool paintsWhereDrawn(const QPainter& painter, const QImage& drawn) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QPoint at = drawn.offset();
    return holdsLikeDrawn(static_cast<const QImage*>(device)->format()) &&
           painter.deviceTransform() == QTransform::fromTranslate(at.x(), at.y());
}

} // namespace

void LogoPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (drawn_.size() == size() && paintsWhereDrawn(painter, drawn_))
        painter.drawImage(0, 0, drawn_);
    else
        DrawLogo(painter, file_, QRectF(rect()));
}
