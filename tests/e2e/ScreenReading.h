#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

// Where the game screen shows what, in screen pixels, and how a test reads it back from a
// screenshot: box colours, the progress digits' colours, which logo is visible, the caption.
namespace Board {

// Colours as the screen shows them (0xRRGGBB).
constexpr uint32_t Navy = 0x000080;
constexpr uint32_t Blue = 0x0000FF;
constexpr uint32_t Yellow = 0xFFFF00;
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t Red = 0xFF0000;

inline const std::array<QRect, 4> AnswerBoxes{QRect(64, 440, 345, 153), QRect(472, 440, 361, 153),
                                              QRect(64, 608, 345, 153), QRect(472, 608, 361, 153)};
inline const std::array<QRect, 3> ProgressColumns{
    QRect(872, 200, 100, 155), QRect(880, 352, 100, 155), QRect(880, 512, 100, 155)};
inline const QRect QuestionBox(32, 0, 802, 425);
inline const QRect AudiencePoll(856, 670, 159, 38); // below the third column
inline const QRect LogoBig(40, 40, 670, 670);
inline const QRect LogoSmall(840, 8, 174, 182);
// The strip at the bottom right where the level caption grows leftwards from the edge.
inline const QRect CaptionStrip(700, 710, 324, 32);
// The level dialog's three buttons, within the dialog.
inline const std::array<QRect, 3> LevelButtons{QRect(8, 8, 225, 73), QRect(8, 88, 225, 73),
                                               QRect(8, 168, 225, 73)};
constexpr QSize LevelDialogSize(241, 250);

} // namespace Board

// The primary monitor as the X server shows it.
QImage grabScreen(const std::string& displayName);

// The background colour of an answer box (0 to 3): the colour of most of its pixels.
uint32_t boxColour(const QImage& screen, int box);
std::string colourName(uint32_t rgb);

enum class Progress { Waiting, InPlay, Right, Lost, Unknown };
std::ostream& operator<<(std::ostream& out, Progress progress);
// The picture a progress column (1 to 3) shows, by the hue of most of its digit: blue waiting,
// yellow in play, green right, red lost.
Progress progressOf(const QImage& screen, int column);

// Share (0 to 1) of the pixels of `area` that are not navy.
double inkShare(const QImage& screen, const QRect& area);
// Number of white pixels (text) in `area`.
int whitePixels(const QImage& screen, const QRect& area);

// The title screen shows the big logo and hides the small one; the board the reverse.
bool showsTitleScreen(const QImage& screen);
bool showsBoard(const QImage& screen);

// The answer box holding the most text ink, when it holds half as much again as every other
// box.
std::optional<int> boxWithMostText(const QImage& screen);

// Which of the three level captions the caption strip shows: the one whose shape, drawn in the
// caption's font, covers the strip's ink best; empty when none fits.
QString levelCaptionShown(const QImage& screen);
