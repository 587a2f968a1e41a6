/*
 * Checks what the game window shows and what it asks of the desktop, without playing a game. Calls
 * to the desktop are compared through the log, widgets by their geometry and fonts, and the
 * drawing itself by the pixels of a grabbed picture. A test that needs another display mode has to
 * set it before StartGame, because start-up reads and records it. Tests of the board call
 * ShowBoard directly, which leaves the answer boxes without text.
 */
#include "CaptionLabel.h"
#include "Colours.h"
#include "GameFixture.h"
#include "GameState.h"
#include "LogoPicture.h"
#include "RichTextBox.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

namespace {

// The log is compared in order, and the sounds are closed in the order they were opened, not in
// reverse.
const QStringList OpenAll{"sndNew:open", "sndFinal:open", "sndFingers:open", "sndPlay:open"};
const QStringList CloseAll{"sndNew:close", "sndFinal:close", "sndFingers:close", "sndPlay:close"};

QStringList Joined(std::initializer_list<QStringList> parts) {
    QStringList all;
    for (const QStringList& part : parts)
        all += part;
    return all;
}

// QRect's bottom and right are the last row and column inside it, hence the <= in both loops. An
// area without pixels gives false.
bool AnyPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// No pixel may differ, and the comparison is exact, so one blended edge pixel is enough to fail.
// An area without pixels passes.
bool AllPixels(const QImage& image, const QRect& area, const QColor& colour) {
    return !AnyPixel(image, area, [&](QColor c) { return c != colour; });
}

// The smallest rectangle of `area` holding every pixel that passes `test`.
QRect InkBounds(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    // Starts as a null rectangle, which the union ignores, so the first hit sets the bounds. It
    // stays empty if nothing passes, and callers have to check for that.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The poll caption's light cyan, also where its edges blend into navy; not the white outlines
// of the progress digits above it.
bool PollCyan(QColor c) {
    return c.green() > 200 && c.blue() > 200 && c.red() < 180;
}

} // namespace

using GameScreen = GameFixture;

// The fake desktop starts at 1280x1024 with 32 bpp and 60 Hz, which is the mode the last line at
// exit must bring back. Start-up records that mode before it walks through the list of modes and
// switches.
TEST_F(GameScreen, StartUpAtAnotherResolutionSwitchesTo1024x768AndGivesTheModeBackAtExit) {
    StartGame();
    EXPECT_EQ(LogSince(0),
              Joined({OpenAll,
                      {"ShowCursor(false) -> -1", "EnumDisplaySettingsA(null, -1)", "Screen()",
                       "EnumDisplaySettingsA(null, 0)", "EnumDisplaySettingsA(null, 1)",
                       "EnumDisplaySettingsA(null, 2)",
                       "ChangeDisplaySettingsA(1024x768 16 bpp 75 Hz, 0)",
                       "FindWindowA(\"Shell_traywnd\", \"\") -> 0x7",
                       "SetWindowPos(0x7, 0x0, 0, 0, 0, 0, 0x80)"}}));

    const std::size_t mark = Mark();
    main->close();
    // Shutdown closes the sounds first, then gives back the cursor and the taskbar, and changes
    // the display mode last. The taskbar call differs from the one at start-up in its last
    // argument, 0x40 instead of 0x80.
    EXPECT_EQ(LogSince(mark),
              Joined({CloseAll,
                      {"ShowCursor(true) -> 0", "FindWindowA(\"Shell_traywnd\", \"\") -> 0x7",
                       "SetWindowPos(0x7, 0x0, 0, 0, 0, 0, 0x40)", "EnumDisplaySettingsA(null, 0)",
                       "EnumDisplaySettingsA(null, 1)", "EnumDisplaySettingsA(null, 2)",
                       "ChangeDisplaySettingsA(1280x1024 32 bpp 60 Hz, 0)"}}));
    EXPECT_FALSE(dataAccess->IsLoaded());
}

TEST_F(GameScreen, StartUpAt1024x768MakesNoSwitchButSetsTheRecordedModeAgainAtExit) {
    // The depth of 24 bpp differs from the 16 bpp of the switch in the test above, so the line
    // expected at exit can come only from the recorded mode.
    desktop.StartAt({1024, 768, 24, 60});
    StartGame();
    EXPECT_FALSE(LogSince(0).join('\n').contains("ChangeDisplaySettingsA"));

    const std::size_t mark = Mark();
    main->close();
    EXPECT_EQ(LogSince(mark).last(), "ChangeDisplaySettingsA(1024x768 24 bpp 60 Hz, 0)");
}

TEST_F(GameScreen, ClosingTwiceRunsTheShutdownOnce) {
    StartGame();
    main->close();
    // Taken after the first close, so anything logged from here on would be a second shutdown. The
    // fixture's destructor closes the window again as well, so tests that close it themselves rely
    // on this.
    const std::size_t mark = Mark();
    main->close();
    EXPECT_TRUE(LogSince(mark).isEmpty());
}

TEST_F(GameScreen, StartsOnTheTitleScreen) {
    StartGame();
    EXPECT_EQ(play().GameState, TitleScreen);
    EXPECT_EQ(main->windowTitle(), "Quorvex");
    EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_TRUE(main->LogoBig->isVisible());
    EXPECT_FALSE(main->LogoSmall->isVisible());
    EXPECT_FALSE(main->QuestionBox->isVisible());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(main->txtAnswer[i]->isVisible());
        EXPECT_FALSE(main->Letter[i]->isVisible());
    }
    EXPECT_TRUE(main->txtAssist->isVisible());
    EXPECT_EQ(main->txtAssist->text(), "Audience Poll");
    EXPECT_TRUE(main->txtLevel->Caption().isEmpty());
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ColumnPicture(n), 0) << "column " << n;
}

TEST_F(GameScreen, TitleScreenPictureShowsNavyGroundBlueDigitsAndTheAudiencePollLabel) {
    StartGame();
    const QImage shot = main->grab().toImage();
    const QColor navy(0, 0, 128);
    EXPECT_EQ(shot.pixelColor(1000, 750), navy);
    // The small logo and the answer boxes are hidden: where nothing else stands, only navy.
    EXPECT_TRUE(AllPixels(shot, QRect(840, 8, 174, 182), navy));
    // This area lies in the right column of answer boxes, so a box left visible would break the
    // even navy.
    EXPECT_TRUE(AllPixels(shot, QRect(720, 440, 100, 150), navy));
    // The large logo draws something other than navy.
    EXPECT_TRUE(AnyPixel(shot, QRect(40, 40, 670, 670), [&](QColor c) { return c != navy; }));
    // Navy has a blue of 128 and fails the first limit, and a white outline fails the limits on
    // red and green, so a hit comes from the digits' own blue.
    const auto blue = [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    EXPECT_TRUE(AnyPixel(shot, QRect(872, 200, 100, 155), blue));
    EXPECT_TRUE(AnyPixel(shot, QRect(880, 352, 100, 155), blue));
    EXPECT_TRUE(AnyPixel(shot, QRect(880, 512, 100, 140), blue));
    // Navy has neither red nor green, so the ground cannot pass.
    const auto lightCyan = [](QColor c) {
        return c.red() > 100 && c.green() > 220 && c.blue() > 220;
    };
    EXPECT_TRUE(AnyPixel(shot, QRect(856, 668, 159, 40), lightCyan));
}

TEST_F(GameScreen, EveryProgressPictureIsThePictureOfItsFile) {
    StartGame();
    for (int n = 1; n <= 3; ++n)
        for (int k = 0; k < 4; ++k) {
            const QString file = QString(":/images/progress-%1-%2.png").arg(n).arg(k);
            // Compared as images because QPixmap has no equality operator.
            EXPECT_EQ(main->Column(n)[k]->pixmap().toImage(), QPixmap(file).toImage())
                << file.toStdString();
        }
}

TEST_F(GameScreen, TheWindowIconIsThePictureOfItsFileAtBothSizes) {
    StartGame();
    for (int size : {32, 16}) {
        const QString file = QString(":/images/icon-%1.png").arg(size);
        // An icon lacking the 16 pixel picture would scale down the larger one, and the result
        // would differ from the file.
        EXPECT_EQ(main->windowIcon().pixmap(QSize(size, size)).toImage(), QPixmap(file).toImage())
            << file.toStdString();
    }
}

namespace {

// One label with the font it asks for and the font expected in its place. The weight is a lower
// limit, while family and style must match exactly.
struct StandInCase {
    const char* name;
    // A function instead of a pointer to the label, because the table is built before any game
    // screen exists.
    QLabel* (*label)(Main&);
    const char* named;
    const char* family;
    int weight;
    const char* style;
};

void PrintTo(const StandInCase& c, std::ostream* os) {
    *os << c.name;
}

const StandInCase StandInCases[] = {
    {"LettersInABlackSans", [](Main& m) -> QLabel* { return m.Letter[2]; }, "Arial Black", "Lato",
     QFont::Black, "Black Italic"},
    {"PollInAHeavySlabSerif", [](Main& m) -> QLabel* { return m.txtAssist; }, "Rockwell Extra Bold",
     "Roboto Slab", QFont::Bold, "Bold"},
    {"LevelInABoldWideFace", [](Main& m) -> QLabel* { return m.txtLevel; },
     "Copperplate Gothic Bold", "Karmilla", QFont::Bold, "Bold"},
};

class StandInFont : public GameFixture, public ::testing::WithParamInterface<StandInCase> {};

} // namespace

TEST_P(StandInFont, AMissingDisplayFaceIsDrawnInAFreeFaceOfItsWeightAndKind) {
    const StandInCase& c = GetParam();
    // With the named font installed no replacement takes place, and there is nothing to check.
    if (QFontDatabase::hasFamily(c.named))
        GTEST_SKIP() << c.named << " is installed and drawn itself";
    StartGame();
    // The label's font holds what was asked for; QFontInfo tells which font is really used.
    const QFontInfo drawn(c.label(*main)->font());
    EXPECT_EQ(drawn.family(), c.family);
    EXPECT_GE(drawn.weight(), c.weight);
    EXPECT_EQ(drawn.styleName(), c.style);
}

// The case names become part of the test names, so they may hold only letters and digits and must
// differ from one another.
INSTANTIATE_TEST_SUITE_P(Labels, StandInFont, ::testing::ValuesIn(StandInCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreen, AudiencePollIsDrawnAtTheTopOfItsLabelCentredAcross) {
    StartGame();
    const QImage shot = main->grab().toImage();
    const QRect label = main->txtAssist->geometry();
    const QRect ink = InkBounds(shot, label, PollCyan);
    ASSERT_FALSE(ink.isEmpty());
    // Above the place where a caption centred top to bottom would begin its line.
    const int centredLine = (label.height() - QFontMetrics(main->txtAssist->font()).height()) / 2;
    // In a label 40 high with a line of 24, a centred line would begin at (40 - 24) / 2 = 8, so
    // the ink must start less than 8 pixels down.
    EXPECT_LT(ink.top() - label.top(), centredLine);
    // Whole within the label, with the same room on either side.
    EXPECT_GT(ink.left(), label.left());
    EXPECT_LT(ink.right(), label.right());
    // The two pixels allow for rounding and for the blank edges of the first and last character.
    EXPECT_NEAR(ink.left() - label.left(), label.right() - ink.right(), 2);
}

TEST_F(GameScreen, EveryLevelCaptionFitsItsLabelInsideTheWindow) {
    StartGame();
    CaptionLabel& level = *main->txtLevel;
    const QFontMetrics metrics(level.font());
    for (const QString caption : {"Elementary", "Junior High", "High School"}) {
        level.setCaption(caption);
        SCOPED_TRACE(caption.toStdString());
        EXPECT_TRUE(main->rect().contains(level.geometry()));
        // The text's advance must fit as well as its line height; a label of fixed width would cut
        // off the longest caption.
        EXPECT_GE(level.width(), metrics.horizontalAdvance(caption));
        EXPECT_GE(level.height(), metrics.height());
    }
}

TEST_F(GameScreen, OnTheBoardEachLetterStandsAtItsPlaceSizedToItsCaption) {
    StartGame();
    play().ShowBoard();
    // Two columns and two rows, filled row by row: 0 and 1 above, 2 and 3 below.
    const QPoint places[] = {{0, 432}, {408, 432}, {0, 600}, {408, 600}};
    for (int i = 0; i < 4; ++i) {
        const CaptionLabel& letter = *main->Letter[i];
        SCOPED_TRACE(letter.Caption().toStdString());
        EXPECT_EQ(letter.pos(), places[i]);
        EXPECT_EQ(letter.size(), letter.sizeHint());
    }
}

TEST_F(GameScreen, ColouredAnswerBoxesAreDrawnWholeOverTheLettersTheyTouch) {
    StartGame();
    play().ShowBoard();
    // The letters of the right column reach into the left column's boxes.
    ASSERT_TRUE(main->Letter[1]->geometry().intersects(main->txtAnswer[0]->geometry()));
    // Without these overlaps the pixel check below would prove nothing about which widget is drawn
    // on top.
    ASSERT_TRUE(main->Letter[3]->geometry().intersects(main->txtAnswer[2]->geometry()));
    // A different colour for each box, so that a box painted with its neighbour's colour fails
    // too.
    const uint32_t colours[] = {ColourSelected, ColourLocked, ColourRight, ColourWrong};
    for (int i = 0; i < 4; ++i)
        main->txtAnswer[i]->setBackColor(colours[i]);
    const QImage shot = main->grab().toImage();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The boxes hold no text, so the whole rectangle must be one colour, and a single letter
        // pixel drawn over it would show.
        EXPECT_TRUE(AllPixels(shot, main->txtAnswer[i]->geometry(), fromBgr(colours[i])));
        // The letter still shows beside its box.
        const QRect letter = main->Letter[i]->geometry();
        EXPECT_TRUE(AnyPixel(shot, letter, [](QColor c) { return c.lightness() > 200; }));
    }
}
