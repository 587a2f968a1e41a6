/*
 * Shows the logo in a QSvgWidget on a real navy window, grabs the window and cuts out the part at
 * `place`; a second function counts the pixels in which two such pictures differ.
 */
#include "SvgWidgetLogo.h"

#include <QApplication>
#include <QScreen>
#include <QSvgWidget>
#include <QTest>

QImage LogoShownBySvgWidget(const QRect& place) {
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 1024, 768);
    QPalette navy = window.palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    window.setPalette(navy);
    window.setAutoFillBackground(true);
    QSvgWidget logo(&window);
    logo.setGeometry(place);
    logo.load(QStringLiteral(":/images/logo.svg"));
    window.show();
    // A window that is not exposed in time gives a null image, which DifferentPixels reports as -1
    // against a real picture.
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    window.repaint();
    return window.screen()->grabWindow(window.winId()).toImage().copy(place);
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int different = 0;
    // qRgb sets full alpha on both sides, so the comparison sees colour alone.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += qRgb(qRed(a.pixel(x, y)), qGreen(a.pixel(x, y)), qBlue(a.pixel(x, y))) !=
                         qRgb(qRed(b.pixel(x, y)), qGreen(b.pixel(x, y)), qBlue(b.pixel(x, y)));
    return different;
}
