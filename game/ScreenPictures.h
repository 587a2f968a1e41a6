#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// The game screen's size, where its two logo controls stand in it, the size of each progress
// picture and the sizes of the window icon.
inline constexpr QSize GameScreenSize(1024, 768);
inline constexpr QRect LogoBigPlace(40, 40, 670, 670);
inline constexpr QRect LogoSmallPlace(840, 8, 174, 182);
inline constexpr QSize ProgressPictureSize(100, 155);
inline constexpr int WindowIconSizes[] = {32, 16};

// The logo's vector picture.
QString LogoFile();

// The pictures the program is built with, drawn by the build (tools/assets/draw_screen_pictures)
// so that the start draws and decodes none: the logo as each logo control shows it over the
// window's navy (see LogoAsShownAt), the progress pictures and the window icon as read from
// their files. Each is stored as the pixels the screen takes, premultiplied ARGB32, row after
// row, under this name.
inline QString LogoPictureName(const QRect& place) {
    return place == LogoBigPlace ? QStringLiteral("logo-big") : QStringLiteral("logo-small");
}
inline QString ProgressPictureName(int n, int k) {
    return QStringLiteral("progress-%1-%2").arg(n).arg(k);
}
inline QString WindowIconName(int size) {
    return QStringLiteral("icon-%1").arg(size);
}

// The logo the program was built with for the control at `place`, its offset() that place;
// the progress picture k of column n; the window icon of `size` pixels square. Each wraps the
// program's own read-only data; a null picture when the program holds none of that name and
// size.
QImage BuiltInLogo(const QRect& place);
QImage BuiltInProgressPicture(int n, int k);
QImage BuiltInWindowIcon(int size);
