#pragma once

#include <QImage>

// The window icon, `size` pixels square.
QImage drawIcon(int size);
