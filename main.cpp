#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::fputs("quorvex: the game screen is not built yet\n", stderr);
    return 1;
}
