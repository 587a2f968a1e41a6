// Draws the committed raster pictures into a resources folder: progress/progress-<n>-<k>.png
// (the twelve progress pictures) and icon-32.png, icon-16.png (the window icon).
//
// Rerun: cmake --build build --target quorvex_assets
//    or: build/tools/make_pictures resources
#include "ProgressPictures.h"
#include "WindowIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool save(const QImage& image, const QString& path) {
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    if (!resources.mkpath("progress")) {
        std::fprintf(stderr, "cannot create %s/progress\n", argv[1]);
        return 1;
    }
    for (int digit = 1; digit <= 3; ++digit)
        for (int state = 0; state < 4; ++state)
            if (!save(drawProgressPicture(digit, state),
                      resources.filePath(
                          QString("progress/progress-%1-%2.png").arg(digit).arg(state))))
                return 1;
    for (const int size : {32, 16})
        if (!save(drawIcon(size), resources.filePath(QString("icon-%1.png").arg(size))))
            return 1;
    return 0;
}
