#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class RichTextBox;

// How one kind of box applies the caret codes "^p" (raise), "^b" (lower) and "^s" (symbol).
struct CaretMarkupParameters {
    uint32_t baseColour;
    QString baseFontName;
    double baseSize;
    // The size of a raised or lowered character: fixed, or (when empty) half its current size.
    std::optional<double> raisedLoweredSize;
    // After a raised character, put the selection back to an insertion point at the start.
    bool resetSelectionAfterRaise;
};

// Gives the whole text its base format, then works off every caret pair from left to right:
// the pair is removed and the character after it formatted by the code letter.
void ApplyCaretMarkup(RichTextBox& box, const CaretMarkupParameters& parameters);

// One shrink step: every character's size and offset become 0.75 x floor(value).
void ShrinkStep(RichTextBox& box);

// 4 for both scroll bars, 1 for the vertical one only, 2 for the horizontal one only, 0 for none.
int32_t ScrollBarsShown(const RichTextBox& box);

// The number of shrink steps after which every character of a text whose largest size was
// `size` has reached 0: the bound of the fit loops for a text that never fits.
int ShrinkStepsToZero(double size);
