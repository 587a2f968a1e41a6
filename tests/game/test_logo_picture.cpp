// The logo controls: the logo the program is built with shows exactly as the vector logo drawn
// in place; a control copies a picture only onto the pixels it was drawn for.
#include "GameFixture.h"
#include "LogoDrawing.h"
#include "LogoPicture.h"
#include "ScreenPictures.h"
#include "SvgWidgetLogo.h"

#include <QScreen>
#include <QSvgWidget>
#include <QTest>

namespace {

// What `window` shows in `area`, as its backing store holds it.
QImage Shown(QWidget& window, const QRect& area) {
    window.repaint();
    return window.screen()->grabWindow(window.winId()).toImage().copy(area);
}

struct ShownCase {
    const char* name;
    bool onTheBoard; // LogoSmall on the board, else LogoBig on the title screen
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class LogoShown : public GameFixture, public ::testing::WithParamInterface<ShownCase> {};

} // namespace

TEST_P(LogoShown, IsPixelForPixelTheVectorLogoAsQtsSvgWidgetShowsIt) {
    StartGame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QRect place = LogoBigPlace;
    if (GetParam().onTheBoard) {
        play().ShowBoard();
        place = LogoSmallPlace;
    }
    const QImage expected = LogoShownBySvgWidget(place);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(DifferentPixels(Shown(*main, place), expected), 0);
    EXPECT_EQ(DifferentPixels(main->grab().toImage().copy(place), expected), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLogos, LogoShown,
                         ::testing::Values(ShownCase{"BigOnTheTitleScreen", false},
                                           ShownCase{"SmallOnTheBoard", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogoPicture, CopiesItsDrawnPictureOnlyOntoThePixelsItWasDrawnFor) {
    const QRect place = LogoSmallPlace;
    QWidget window;
    window.setGeometry(QRect(QPoint(), GameScreenSize));
    LogoPicture logo(&window);
    logo.setGeometry(place);
    logo.load(LogoFile());
    QSvgWidget svg; // the vector logo drawn in place, for comparison
    svg.resize(place.size());
    svg.load(LogoFile());

    QImage marker(place.size(), QImage::Format_ARGB32_Premultiplied);
    marker.fill(Qt::red);
    marker.setOffset(place.topLeft());
    logo.setDrawn(marker);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(Shown(window, place), marker.convertToFormat(QImage::Format_RGB32).copy());

    // At another place of its device: the control alone.
    EXPECT_EQ(DifferentPixels(logo.grab().toImage(), svg.grab().toImage()), 0);
    // In its place, but on a device of another pixel format.
    for (QImage::Format format : {QImage::Format_RGB16, QImage::Format_ARGB32}) {
        SCOPED_TRACE(format);
        QImage ours(GameScreenSize, format);
        QImage theirs(GameScreenSize, format);
        ours.fill(Qt::darkBlue);
        theirs.fill(Qt::darkBlue);
        logo.render(&ours, place.topLeft());
        svg.render(&theirs, place.topLeft());
        EXPECT_EQ(DifferentPixels(ours, theirs), 0);
    }
}

TEST(BuiltInLogo, IsTheLogoDrawnForItsControlAsDrawingItNowGives) {
    for (const QRect& place : {LogoBigPlace, LogoSmallPlace}) {
        SCOPED_TRACE(place.width());
        const QImage builtIn = BuiltInLogo(place);
        ASSERT_FALSE(builtIn.isNull());
        EXPECT_EQ(builtIn.offset(), place.topLeft());
        EXPECT_EQ(builtIn, LogoAsShownAt(LogoFile(), place, GameScreenSize, QColor(0, 0, 128)));
    }
}
