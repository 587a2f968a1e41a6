// The twelve progress pictures as the program loads them, from the compiled-in resources.
#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A picture that cannot be loaded stays null through the conversion, so the caller can still test
// for it. The conversion gives every picture the same pixel format, whatever the file uses.
QImage progressPicture(int column, int picture) {
    return QImage(QString(":/images/progress-%1-%2.png").arg(column).arg(picture))
        .convertToFormat(QImage::Format_ARGB32);
}

// Takes fully opaque, strongly coloured and not too dark pixels. The blended pixels between fill
// and outline may fail one of the limits and then count as neither fill nor white.
bool isFill(QRgb pixel) {
    const QColor c = QColor::fromRgba(pixel);
    return qAlpha(pixel) == 255 && c.hsvSaturation() > 128 && c.value() > 100;
}

bool isWhite(QRgb pixel) {
    const QColor c = QColor::fromRgba(pixel);
    return qAlpha(pixel) == 255 && c.hsvSaturation() < 30 && c.value() > 230;
}

// Places outside the picture count as ground, so fill that reaches the border is reported as open.
// The range test comes first because pixel() must not be asked for a place outside the image.
bool isGround(const QImage& image, int x, int y) {
    return !image.rect().contains(x, y) || qAlpha(image.pixel(x, y)) < 128;
}

// The hue (0..359) shared by most fill pixels, in bins of 10 degrees.
int dominantFillHue(const QImage& image) {
    // A hue of 0 to 359 divided by 10 gives an index of 0 to 35. Colourless pixels have hue -1,
    // but isFill has already kept them out with its saturation limit.
    std::array<int, 36> bins{};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isFill(image.pixel(x, y)))
                ++bins[QColor::fromRgba(image.pixel(x, y)).hsvHue() / 10];
    const auto top = std::max_element(bins.begin(), bins.end());
    // Answers the middle of the fullest bin: hues 210 to 219 fall in bin 21 and give 215. With no
    // fill pixels the first bin wins and the answer is 5, so a caller has to check the fill count
    // separately.
    return static_cast<int>(top - bins.begin()) * 10 + 5;
}

// Both ends belong to the band. When from is greater than to, the band runs through 0: for 345 to
// 15, hue 355 passes the first test, 5 passes the second and 180 fails both.
bool hueWithin(int hue, int from, int to) {
    return from <= to ? hue >= from && hue <= to : hue >= from || hue <= to;
}

// The position in the table is the picture number, so the order of the entries matters.
struct StateHue {
    const char* state;
    int from;
    int to;
};

// Waiting blue, in play yellow, right green, lost red (the red band wraps round 0).
constexpr std::array<StateHue, 4> kStateHues{{
    {"blue", 200, 250},
    {"yellow", 40, 65},
    {"green", 95, 150},
    {"red", 345, 15},
}};

class ProgressPicture : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ProgressPicture, IsTheDigitFilledInItsStateColourAndOutlinedInWhiteOnATransparentGround) {
    const auto [column, picture] = GetParam();
    const QImage image = progressPicture(column, picture);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(100, 155));

    // The last column is 99 and the last row 154. The size assertion above keeps these points
    // inside the picture.
    for (const QPoint corner : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 154), QPoint(99, 154)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();

    int fill = 0;
    int white = 0;
    int fillTouchingGround = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            white += isWhite(pixel);
            if (!isFill(pixel))
                continue;
            ++fill;
            // Looks at the four direct neighbours, not the diagonal ones. A fill pixel adds at
            // most 1, however many of its sides are open.
            fillTouchingGround += isGround(image, x - 1, y) || isGround(image, x + 1, y) ||
                                  isGround(image, x, y - 1) || isGround(image, x, y + 1);
        }
    }
    const int area = image.width() * image.height();
    // The picture has 15500 pixels, so the fill needs more than 1937 and the white more than 620.
    EXPECT_GT(fill, area / 8) << "the digit is too thin to read";
    EXPECT_GT(white, area / 25) << "the white outline is missing";
    EXPECT_EQ(fillTouchingGround, 0) << "the outline leaves the fill open to the ground";

    const StateHue expected = kStateHues[picture];
    const int hue = dominantFillHue(image);
    EXPECT_TRUE(hueWithin(hue, expected.from, expected.to))
        << "expected " << expected.state << ", dominant hue " << hue;
}

// Combine pairs each of the three columns with each of the four states, which makes the twelve
// pictures.
INSTANTIATE_TEST_SUITE_P(AllTwelve, ProgressPicture,
                         testing::Combine(testing::Values(1, 2, 3), testing::Values(0, 1, 2, 3)),
                         [](const auto& info) {
                             return "Column" + std::to_string(std::get<0>(info.param)) + "Picture" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Where a picture is opaque: the digit and its outline.
QImage shapeOf(const QImage& image) {
    // A grey mask drops the colours, so the same digit in blue and in red gives equal masks.
    QImage mask(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(x, y, qAlpha(image.pixel(x, y)) >= 128 ? 0xffffff : 0);
    return mask;
}

// Walks the size of the first image, so the second must be at least as large.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

TEST(ProgressPictures, AColumnKeepsItsDigitInEveryStateAndTheThreeDigitsDiffer) {
    std::array<QImage, 3> digits;
    // Picture 0 of a column is the reference. The other three must match its mask in every pixel.
    for (int column = 1; column <= 3; ++column) {
        digits[column - 1] = shapeOf(progressPicture(column, 0));
        for (int picture = 1; picture < 4; ++picture)
            EXPECT_EQ(
                differingPixels(shapeOf(progressPicture(column, picture)), digits[column - 1]), 0)
                << "column " << column << " picture " << picture;
    }
    const int area = 100 * 155;
    // A tenth of the area is 1550 pixels, enough that small differences in the outline do not pass
    // for another digit.
    EXPECT_GT(differingPixels(digits[0], digits[1]), area / 10);
    EXPECT_GT(differingPixels(digits[0], digits[2]), area / 10);
    EXPECT_GT(differingPixels(digits[1], digits[2]), area / 10);
}

} // namespace
