#pragma once

#include <QImage>

class QColor;
class QPainter;
class QRect;
class QRectF;
class QSize;
class QString;

// Draws the vector logo of `file` stretched to `target`, over what lies there.
void DrawLogo(QPainter& painter, const QString& file, const QRectF& target);

// The logo of `file` as a control at `place` in a window of `windowSize` shows it over a ground
// of `ground`: drawn as the window's backing store for 24-bit colour has it, in premultiplied
// ARGB32 (a plain RGB32 store holds the same bytes), its offset() the place's top-left corner.
QImage LogoAsShownAt(const QString& file, const QRect& place, const QSize& windowSize,
                     const QColor& ground);
