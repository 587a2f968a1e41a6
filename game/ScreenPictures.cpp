#include "ScreenPictures.h"

#include "Colours.h"
#include "LogoPicture.h"

namespace {

std::shared_future<QImage> logoFor(std::launch policy, const QRect& place) {
    return std::async(policy, [place] {
        return LogoPicture::Drawn(LogoFile(), place, GameScreenSize, fromBgr(ColourIdle));
    });
}

ProgressPictures readProgressPictures() {
    ProgressPictures pictures;
    for (int n = 1; n <= 3; ++n)
        for (int k = 0; k < 4; ++k)
            pictures[n - 1][k] =
                QImage(QStringLiteral(":/images/progress-%1-%2.png").arg(n).arg(k));
    return pictures;
}

} // namespace

QString LogoFile() {
    return QStringLiteral(":/images/logo.svg");
}

ScreenPictures MakeScreenPictures(std::launch policy) {
    return {logoFor(policy, LogoBigPlace), logoFor(policy, LogoSmallPlace),
            std::async(policy, readProgressPictures)};
}
