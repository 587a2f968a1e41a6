// The progress pictures: the digit n (1, 2, 3) outlined in white on a transparent ground, filled
// in the colour of state k (0 waiting, 1 in play, 2 right, 3 lost). The digits are our own
// strokes, so no font is involved.
#include "ProgressPictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <array>

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 155;
constexpr qreal kStrokeWidth = 25;
constexpr qreal kOutlineWidth = 5;

QPainterPath stroked(const QPainterPath& centreLine) {
    QPainterPathStroker stroker;
    stroker.setWidth(kStrokeWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(centreLine);
}

// The digits' shapes in the 100 x 155 picture, kept a few pixels clear of its edges so that the
// outline is never cut.
QPainterPath digitShape(int digit) {
    QPainterPath shape;
    switch (digit) {
    case 1:
        shape.addPolygon(QPolygonF({{44, 12},
                                    {68, 12},
                                    {68, 126},
                                    {86, 126},
                                    {86, 146},
                                    {26, 146},
                                    {26, 126},
                                    {44, 126},
                                    {44, 44},
                                    {28, 54},
                                    {28, 31}}));
        break;
    case 2: {
        QPainterPath bowlAndStroke;
        bowlAndStroke.arcMoveTo(QRectF(24, 18, 54, 56), 180);
        bowlAndStroke.arcTo(QRectF(24, 18, 54, 56), 180, -225);
        bowlAndStroke.lineTo(24, 132);
        shape = stroked(bowlAndStroke);
        shape.addRect(QRectF(12, 124, 76, 24));
        break;
    }
    case 3: {
        const QRectF upperBowl(25, 20, 50, 52);
        const QRectF lowerBowl(20, 72, 60, 64);
        QPainterPath bowls;
        bowls.arcMoveTo(upperBowl, 150);
        bowls.arcTo(upperBowl, 150, -240);
        bowls.arcMoveTo(lowerBowl, 90);
        bowls.arcTo(lowerBowl, 90, -240);
        bowls.moveTo(34, 72);
        bowls.lineTo(54, 72);
        shape = stroked(bowls);
        break;
    }
    }
    return shape.simplified();
}

// Waiting, in play, right, lost: each a lighter top fading into a deeper bottom of one hue.
struct StateColours {
    QRgb top;
    QRgb bottom;
};
constexpr std::array<StateColours, 4> kStateColours{{
    {0x4a8cff, 0x1044e0}, // blue
    {0xffee40, 0xf0c000}, // yellow
    {0x50f060, 0x10b028}, // green
    {0xff5048, 0xc81010}, // red
}};

} // namespace

QImage drawProgressPicture(int digit, int state) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = digitShape(digit);
    QLinearGradient fill(0, 10, 0, 145);
    fill.setColorAt(0, QColor(kStateColours[state].top));
    fill.setColorAt(1, QColor(kStateColours[state].bottom));
    painter.setPen(QPen(Qt::white, kOutlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(fill);
    painter.drawPath(shape);
    return image;
}
