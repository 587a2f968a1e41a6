#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <future>

// The game screen's size, and where its two logo controls stand in it.
inline constexpr QSize GameScreenSize(1024, 768);
inline constexpr QRect LogoBigPlace(40, 40, 670, 670);
inline constexpr QRect LogoSmallPlace(840, 8, 174, 182);

// The twelve progress pictures: [column n - 1][ProgressPicture k].
using ProgressPictures = std::array<std::array<QImage, 4>, 3>;

// The pictures of the game screen that take time to make: the logo drawn for each logo control
// (see LogoPicture::Drawn) and the progress pictures read from their files.
struct ScreenPictures {
    std::shared_future<QImage> logoBig;
    std::shared_future<QImage> logoSmall;
    std::shared_future<ProgressPictures> progress;
};

// The logo's vector picture.
QString LogoFile();

// With std::launch::async each is made on a thread of its own, starting now: made right after
// the application object, they are ready before the window needs them, and the title screen's
// first paint only copies the logo. With std::launch::deferred each is made where first needed.
ScreenPictures MakeScreenPictures(std::launch policy);
