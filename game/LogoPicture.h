#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// A logo control: the vector logo stretched to the control, drawn over what lies beneath it.
// Drawing the logo takes tens of milliseconds, so the control may be given the logo drawn
// beforehand (see LogoAsShownAt): it copies that picture only onto the very pixels it was drawn
// for (a 24-bit colour device, the same place in the device), where it is exactly what drawing
// the logo there gives; anywhere else the control draws the logo itself.
class LogoPicture : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The vector picture the control shows.
    void load(const QString& file) { file_ = file; }
    // The logo drawn beforehand for this control, its offset() the place in the device it was
    // drawn for; a null picture, or one of another size, is never copied.
    void setDrawn(QImage drawn) { drawn_ = std::move(drawn); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString file_;
    QImage drawn_;
};
