#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <future>

// A logo control: the vector logo stretched to the control, drawn over what lies beneath it.
// Drawing the logo takes tens of milliseconds, so it may be drawn beforehand, on another
// thread, by `Drawn`: the control then only copies that picture, waiting for it if it is not
// finished. It copies it only onto the very pixels it was drawn for (a 24-bit colour device,
// the same place in the device), where it is exactly what drawing the logo there would give;
// anywhere else the control draws the logo itself.
class LogoPicture : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The vector picture the control shows.
    void load(const QString& file) { file_ = file; }
    // The logo drawn beforehand for this control (a result of `Drawn`); it may still be drawn.
    void setDrawn(std::shared_future<QImage> drawn) { drawn_ = std::move(drawn); }

    // The logo of `file` as a control at `place` in a window of `windowSize` shows it over a
    // ground of `ground`: drawn as the window's 24-bit backing store would have it, its
    // offset() the place's top-left corner. Safe on any thread.
    static QImage Drawn(const QString& file, const QRect& place, const QSize& windowSize,
                        const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString file_;
    std::shared_future<QImage> drawn_;
};
