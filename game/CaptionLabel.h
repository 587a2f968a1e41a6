#pragma once

#include <QLabel>

// A label sized to its caption, growing from its top-left corner but never past the right
// edge of its window, so that a long caption stays readable.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    // Call once after the stored settings are applied: remembers the home corner and sizes.
    void fitToCaption();
    // The same, now if the label is visible, else the first time it is shown: a label hidden
    // at start costs no font look-ups before its caption is seen.
    void fitToCaptionWhenShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPoint home_;
    bool homeKnown_ = false;
    bool fitWhenShown_ = false;
};
