#pragma once

#include <QImage>
#include <QRect>

// The game's logo as Qt's own SVG widget shows it: the vector picture stretched to a widget at
// `place` in a navy window of 1024x768, read back from the window's backing store. What the
// game's logo controls must show, pixel for pixel, however they come by their picture. Needs a
// QApplication.
QImage LogoShownBySvgWidget(const QRect& place);

// The number of pixels whose colours differ between two pictures of one size (alpha aside);
// -1 when their sizes differ.
int DifferentPixels(const QImage& a, const QImage& b);
