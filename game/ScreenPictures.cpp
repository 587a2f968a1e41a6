/*
 * Looks up a picture by name among the resources under :/drawn/ and wraps its raw pixels in a
 * QImage, without decoding or copying them.
 */
#include "ScreenPictures.h"

#include <QResource>

namespace {

QImage builtIn(const QString& name, const QSize& size) {
    const QResource resource(QStringLiteral(":/drawn/") + name);
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    // The bytes are taken as pixels just as they are, so they must be uncompressed and exactly
    // four per pixel: a 100 by 155 progress picture needs 400 * 155 = 62000.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != bytesPerLine * size.height())
        return {};
    return QImage(resource.data(), size.width(), size.height(), bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QString LogoFile() {
    return QStringLiteral(":/images/logo.svg");
}

QImage BuiltInLogo(const QRect& place) {
    QImage logo = builtIn(LogoPictureName(place), place.size());
    logo.setOffset(place.topLeft());
    return logo;
}

QImage BuiltInProgressPicture(int n, int k) {
    return builtIn(ProgressPictureName(n, k), ProgressPictureSize);
}

QImage BuiltInWindowIcon(int size) {
    return builtIn(WindowIconName(size), QSize(size, size));
}
