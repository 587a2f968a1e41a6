#pragma once

#include <QFont>

// The font to draw `font` in: the font itself where its face is installed, else a free face
// of the same weight and kind for the screen's display faces: a black sans for "Arial Black",
// a heavy slab serif for "Rockwell Extra Bold", a bold wide face for "Copperplate Gothic Bold".
// Any other font is returned as it is. Whether a display face is installed is asked once.
QFont WithStandIn(QFont font);

// Asks which of those display faces are installed, unless it has been asked; safe on any
// thread, so that the answers may be read before the screen needs them.
void LookUpStandIns();
