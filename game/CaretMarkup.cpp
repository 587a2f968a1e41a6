#include "CaretMarkup.h"

#include "RichTextBox.h"

#include <cmath>

namespace {

constexpr double RaisedOffsetTwips = 300;
constexpr double LoweredOffsetTwips = -200;
const QString SymbolFontName = QStringLiteral("symbol");
constexpr double ShrinkFactor = 0.75;

} // namespace

void ApplyCaretMarkup(RichTextBox& box, const CaretMarkupParameters& parameters) {
    // The box's Text after each deletion is this copy with the same two characters removed;
    // keeping the copy spares reading the whole text back for every pair.
    QString text = box.Text();
    box.setSelStart(0);
    box.setSelLength(static_cast<int32_t>(text.size()));
    box.setSelColor(parameters.baseColour);
    box.setSelFontName(parameters.baseFontName);
    box.setSelFontSize(parameters.baseSize);

    // Carets are worked off from the left, so none stands before the last one removed.
    qsizetype caret = 0;
    while ((caret = text.indexOf(u'^', caret)) >= 0) {
        const QChar code = caret + 1 < text.size() ? text.at(caret + 1) : QChar();
        const auto start = static_cast<int32_t>(caret);
        box.setSelStart(start);
        box.setSelLength(2);
        box.setSelText(QString());
        text.remove(caret, 2);
        box.setSelStart(start);
        box.setSelLength(1);
        if (code == u'p' || code == u'b') {
            box.setSelFontSize(parameters.raisedLoweredSize.value_or(box.SelFontSize() / 2));
            if (code == u'p') {
                box.setSelCharOffset(RaisedOffsetTwips);
                if (parameters.resetSelectionAfterRaise) {
                    box.setSelStart(0);
                    box.setSelLength(0);
                }
            } else {
                box.setSelCharOffset(LoweredOffsetTwips);
            }
        } else if (code == u's') {
            box.setSelFontName(SymbolFontName);
        }
        box.setSelLength(0);
    }
}

void ShrinkStep(RichTextBox& box) {
    // A 32-bit counter, so that a text of more than 32,767 characters shrinks whole too.
    const auto n = static_cast<int32_t>(box.Text().size());
    for (int32_t k = 0; k < n; ++k) {
        box.setSelStart(k);
        box.setSelLength(1);
        box.setSelFontSize(ShrinkFactor * std::floor(box.SelFontSize()));
        box.setSelCharOffset(ShrinkFactor * std::floor(box.SelCharOffset()));
        box.setSelLength(0);
    }
}

int32_t ScrollBarsShown(const RichTextBox& box) {
    const int32_t style = GetWindowLongA(box.hwnd(), GWL_STYLE);
    const bool vertical = style & WS_VSCROLL;
    const bool horizontal = style & WS_HSCROLL;
    if (vertical && horizontal)
        return 4;
    if (vertical)
        return 1;
    if (horizontal)
        return 2;
    return 0;
}

int ShrinkStepsToZero(double size) {
    int steps = 0;
    while (size > 0) {
        size = ShrinkFactor * std::floor(size);
        ++steps;
    }
    return steps;
}
