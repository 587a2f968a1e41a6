/*
 * Sizes a label to its text and places it from a remembered home corner, so that shifts to the
 * left never add up.
 */
#include "CaptionLabel.h"

void CaptionLabel::setCaption(const QString& caption) {
    setText(caption);
    fitToCaption();
}

void CaptionLabel::fitToCaption() {
    fitWhenShown_ = false;
    if (!homeKnown_) {
        home_ = pos();
        homeKnown_ = true;
    }
    adjustSize();
    int left = home_.x();
    // With home x 900, width 200 and a parent 1000 wide, left becomes 800.
    if (parentWidget())
        left = std::max(0, std::min(left, parentWidget()->width() - width()));
    move(left, home_.y());
}

void CaptionLabel::fitToCaptionWhenShown() {
    if (isVisible())
        fitToCaption();
    else
        fitWhenShown_ = true;
}

void CaptionLabel::showEvent(QShowEvent* event) {
    if (fitWhenShown_)
        fitToCaption();
    QLabel::showEvent(event);
}
