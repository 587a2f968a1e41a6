#pragma once

#include <QImage>

// Progress picture `state` (0..3) of the column for question `digit` (1..3), 100 x 155 pixels.
QImage drawProgressPicture(int digit, int state);
