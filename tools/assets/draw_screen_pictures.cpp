// Draws the pictures the program is built with (game/ScreenPictures.h) into a folder, as the
// raw pixels the screen takes: the vector logo as each logo control shows it over the window's
// navy, the twelve progress pictures and the window icon as read from their files. The build
// runs it on the resources folder:
//   draw_screen_pictures <resources folder> <output folder>
#include "Colours.h"
#include "LogoDrawing.h"
#include "ScreenPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool write(const QImage& picture, const QDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    const auto bytes = reinterpret_cast<const char*>(picture.constBits());
    if (file.open(QIODevice::WriteOnly) &&
        file.write(bytes, picture.sizeInBytes()) == picture.sizeInBytes())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    return false;
}

// A picture file read as the screen takes it; null unless it is `size` pixels.
QImage read(const QDir& folder, const QString& file, const QSize& size) {
    const QImage picture =
        QImage(folder.filePath(file)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.size() == size)
        return picture;
    std::fprintf(stderr, "%s: no picture of %dx%d\n", qPrintable(folder.filePath(file)),
                 size.width(), size.height());
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resources folder> <output folder>\n", argv[0]);
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!output.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    for (const QRect& place : {LogoBigPlace, LogoSmallPlace})
        if (!write(LogoAsShownAt(resources.filePath("logo.svg"), place, GameScreenSize,
                                 fromBgr(ColourIdle)),
                   output, LogoPictureName(place)))
            return 1;
    for (int n = 1; n <= 3; ++n)
        for (int k = 0; k < 4; ++k) {
            const QImage picture =
                read(resources, QStringLiteral("progress/progress-%1-%2.png").arg(n).arg(k),
                     ProgressPictureSize);
            if (picture.isNull() || !write(picture, output, ProgressPictureName(n, k)))
                return 1;
        }
    for (int size : WindowIconSizes) {
        const QImage icon = read(resources, QStringLiteral("icon-%1.png").arg(size), {size, size});
        if (icon.isNull() || !write(icon, output, WindowIconName(size)))
            return 1;
    }
    return 0;
}
