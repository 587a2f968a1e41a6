#pragma once

#include "RichTextBox.h"

#include <QImage>
#include <QRect>

// Sizes of the game's boxes, in pixels.
inline constexpr QSize kQuestionBoxSize{802, 425};
inline constexpr QSize kAnswerBoxSize{345, 153};

// Gives every character of the box one colour, font and size, as the game's markup pass does
// before anything else.
inline void giveBaseFormat(RichTextBox& box, double points, const QString& font = "arial") {
    box.setSelStart(0);
    box.setSelLength(box.Text().size());
    box.setSelColor(0xFFFFFF);
    box.setSelFontName(font);
    box.setSelFontSize(points);
    box.setSelLength(0);
}

// Formats the one character at `position`.
template <typename Set> void formatCharacter(RichTextBox& box, int position, Set set) {
    box.setSelStart(position);
    box.setSelLength(1);
    set(box);
    box.setSelLength(0);
}

// The smallest rectangle holding every pixel of `picture` that differs from `ground`
// within the columns `from` to `to`; empty when there is none.
inline QRect inkBounds(const QImage& picture, QRgb ground, int from = 0, int to = -1) {
    if (to < 0)
        to = picture.width();
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = from; x < to; ++x)
            if (picture.pixel(x, y) != ground)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
