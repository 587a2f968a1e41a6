// The least a Qt program can do to fill the screen as the game does: one borderless navy
// window of 1024x768 at the top-left corner. The start-up figure of the game is read beside it.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 1024, 768);
    QPalette navy = window.palette();
    navy.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    window.setPalette(navy);
    window.setAutoFillBackground(true);
    window.show();
    return app.exec();
}
