/*
 * Copies the primary monitor's pixels out of the X server and judges from them what the game is
 * showing. The judgements count pixels inside the fixed rectangles of Board, so they need a
 * screenshot that covers those rectangles at the game's own resolution. Colours are compared
 * exactly against the navy ground and the box colours, while the progress digits are judged by
 * hue. The level caption is recognised by drawing each candidate text and measuring how well its
 * shape covers the ink on the screen.
 */
#include "ScreenReading.h"

#include "FontSubstitutes.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>

// Last: Xlib's macros clash with Qt.
#include "XTestWindows.h"

#include <X11/Xutil.h>

namespace {

// Drops the alpha byte, which is 0xFF in an opaque picture: 0xFF000080 becomes 0x000080 and can be
// compared with the Board colours.
uint32_t rgbAt(const QImage& screen, int x, int y) {
    return screen.pixel(x, y) & 0xFFFFFF;
}

// Xlib's default handler ends the process on a protocol error; with this one a refused read merely
// makes XGetImage return null.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

bool isNavy(QRgb pixel) {
    return (pixel & 0xFFFFFF) == Board::Navy;
}

} // namespace

// Gives a null picture when the display cannot be opened, the primary monitor has no size or the
// server refuses the read.
QImage grabScreen(const std::string& displayName) {
    TestConnection test(displayName);
    if (!test.display)
        return {};
    const OutputState primary = desktopLayout(displayName).primaryOutput();
    if (primary.width <= 0 || primary.height <= 0)
        return {};
    // The screen may shrink between reading the monitor's place and reading its pixels (the
    // game switching the mode): the server refuses the read then, and the caller looks again.
    const XErrorHandler previous = XSetErrorHandler(ignoreXError);
    XImage* image =
        XGetImage(test.display, DefaultRootWindow(test.display), primary.x, primary.y,
                  unsigned(primary.width), unsigned(primary.height), AllPlanes, ZPixmap);
    // Any error still under way must arrive while the ignoring handler is in place, because the
    // handler is shared by the whole process.
    XSync(test.display, False);
    XSetErrorHandler(previous);
    if (!image)
        return {};
    QImage screen(primary.width, primary.height, QImage::Format_RGB32);
    for (int y = 0; y < primary.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(screen.scanLine(y));
        for (int x = 0; x < primary.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // TrueColor at depth 24: the masks say where each channel sits.
            const auto channel = [pixel](unsigned long mask) {
                // Moves the mask down to bit 0 and counts the steps: 0xFF0000 gives shift 16 and
                // mask 0xFF.
                int shift = 0;
                while (mask && !(mask & 1)) {
                    mask >>= 1;
                    ++shift;
                }
                // Scales the channel to 0..255 whatever its width, so a full 5-bit channel gives
                // 31 * 255 / 31 = 255; an empty mask divides by 1 and gives 0.
                return int(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
            };
            line[x] = qRgb(channel(image->red_mask), channel(image->green_mask),
                           channel(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return screen;
}

// Counts every colour in the box and takes the commonest, so the text and its smoothed edges do
// not matter as long as the ground covers more pixels than any other single colour.
uint32_t boxColour(const QImage& screen, int box) {
    const QRect& area = Board::AnswerBoxes[std::size_t(box)];
    std::map<uint32_t, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[rgbAt(screen, x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

std::string colourName(uint32_t rgb) {
    static const std::map<uint32_t, const char*> names{{Board::Navy, "navy"},
                                                       {Board::Blue, "blue"},
                                                       {Board::Yellow, "yellow"},
                                                       {Board::Green, "green"},
                                                       {Board::Red, "red"}};
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%06X", rgb);
    const auto named = names.find(rgb);
    // Navy reads "navy (0x000080)"; a colour outside the table is given as its hex value alone.
    return named == names.end() ? hex : std::string(named->second) + " (" + hex + ")";
}

std::ostream& operator<<(std::ostream& out, Progress progress) {
    // Indexed by the enumerator's value, so the order must follow that of Progress.
    const char* names[] = {"waiting", "in play", "right", "lost", "unknown"};
    return out << names[int(progress)];
}

// Each strongly coloured pixel votes for the state its hue belongs to; hues between the ranges,
// such as 25 or 80, do not vote.
Progress progressOf(const QImage& screen, int column) {
    const QRect& area = Board::ProgressColumns[std::size_t(column - 1)];
    std::map<Progress, int> votes;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour(screen.pixel(x, y));
            // Navy has hue 240 and would otherwise vote for Waiting. Greys and white have hue -1,
            // which would pass as below 20 and vote for Lost; their saturation of 0 keeps them
            // out.
            if (isNavy(colour.rgb()) || colour.hsvSaturation() < 128 || colour.value() < 150)
                continue;
            const int hue = colour.hsvHue();
            if (hue < 20 || hue > 340)
                ++votes[Progress::Lost];
            else if (hue >= 35 && hue <= 70)
                ++votes[Progress::InPlay];
            else if (hue >= 90 && hue <= 150)
                ++votes[Progress::Right];
            else if (hue >= 200 && hue <= 250)
                ++votes[Progress::Waiting];
        }
    // A state needs at least 201 votes to be reported. On equal counts the one declared first in
    // Progress stays, because a later one must exceed it.
    Progress shown = Progress::Unknown;
    int most = 200; // a digit covers far more than this; fewer is no picture at all
    for (const auto& [progress, count] : votes)
        if (count > most) {
            most = count;
            shown = progress;
        }
    return shown;
}

// The area must not be empty, since its size is the divisor.
double inkShare(const QImage& screen, const QRect& area) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += !isNavy(screen.pixel(x, y));
    return double(ink) / double(area.width() * area.height());
}

// Counts pure white only, so the blended edge pixels of smoothed text are left out.
int whitePixels(const QImage& screen, const QRect& area) {
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            white += rgbAt(screen, x, y) == 0xFFFFFF;
    return white;
}

// The small logo's area must be navy to the last pixel; a count of 0 divides to exactly 0.0, which
// makes the equality test sound.
bool showsTitleScreen(const QImage& screen) {
    return inkShare(screen, Board::LogoSmall) == 0.0 && inkShare(screen, Board::LogoBig) > 0.5;
}

// Not the opposite of showsTitleScreen: on an all-black screen both shares are 1.0 and both
// functions say no.
bool showsBoard(const QImage& screen) {
    return inkShare(screen, Board::LogoSmall) > 0.5 && inkShare(screen, Board::LogoBig) < 0.5;
}

std::optional<int> boxWithMostText(const QImage& screen) {
    std::array<int, 4> ink{};
    for (std::size_t box = 0; box < 4; ++box)
        ink[box] = whitePixels(screen, Board::AnswerBoxes[box]);
    const auto most = std::size_t(std::max_element(ink.begin(), ink.end()) - ink.begin());
    // Whole-number form of the two-thirds limit: with 900 white pixels in the fullest box, another
    // box may hold 600 (1800 > 1800 fails), but 601 makes the answer unclear.
    for (std::size_t other = 0; other < 4; ++other)
        if (other != most && ink[other] * 3 > ink[most] * 2)
            return std::nullopt;
    return int(most);
}

namespace {

// The pixels of `area` bright in red, which the grey caption is and the navy ground is not.
struct InkMask {
    QRect bounds; // of the ink, in the picture's coordinates
    QImage picture;
    // Points outside the picture count as no ink, so overlap may probe beyond its edges. Grey 0xC0
    // blended half and half with navy has red 0x60 and just misses the limit.
    bool at(int x, int y) const {
        return picture.rect().contains(x, y) && qRed(picture.pixel(x, y)) > 0x60;
    }
};

// Starts from a null rectangle, which a union ignores, so the bounds stay empty when no pixel
// qualifies.
InkMask inkIn(const QImage& picture, const QRect& area) {
    InkMask mask{QRect(), picture};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (mask.at(x, y))
                mask.bounds |= QRect(x, y, 1, 1);
    return mask;
}

// Intersection over union of two ink masks, their ink boxes laid on each other at (dx, dy).
double overlap(const InkMask& a, const InkMask& b, int dx, int dy) {
    // Carries b's coordinates into a's: ink boxes starting at (900, 715) and (10, 26) give a shift
    // of (890, 689) when dx and dy are 0.
    const QPoint shift = a.bounds.topLeft() - b.bounds.topLeft() + QPoint(dx, dy);
    // Walking the union of both boxes makes ink found in only one mask enlarge the divisor and
    // lower the score.
    const QRect both = a.bounds | b.bounds.translated(shift);
    int common = 0;
    int either = 0;
    for (int y = both.top(); y <= both.bottom(); ++y)
        for (int x = both.left(); x <= both.right(); ++x) {
            const bool inA = a.at(x, y);
            const bool inB = b.at(x - shift.x(), y - shift.y());
            common += inA && inB;
            either += inA || inB;
        }
    return either ? double(common) / either : 0.0;
}

} // namespace

// The caption's place depends on its length, so the shapes are compared by their ink boxes and not
// by screen position.
QString levelCaptionShown(const QImage& screen) {
    const InkMask shown = inkIn(screen, Board::CaptionStrip);
    if (shown.bounds.isEmpty())
        return {};
    // The game's caption font, or the face that stands in for it, and colour.
    const QFont font = WithStandIn(QFont(QStringLiteral("Copperplate Gothic Bold"), 18));
    QString best;
    double bestOverlap = 0.5; // below this the strip shows none of the captions
    for (const QString& caption : {QStringLiteral("Elementary"), QStringLiteral("Junior High"),
                                   QStringLiteral("High School")}) {
        QImage drawn(320, 60, QImage::Format_RGB32);
        drawn.fill(QColor::fromRgb(Board::Navy));
        {
            // The inner block ends the painter before the picture's pixels are read.
            QPainter painter(&drawn);
            painter.setFont(font);
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
            painter.drawText(10, 40, caption);
        }
        const InkMask candidate = inkIn(drawn, drawn.rect());
        // Tries 25 placements, because one faint edge pixel more or less moves the corner of an
        // ink box. The best score is carried across the captions, so a later one wins only by
        // exceeding it.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (const double o = overlap(shown, candidate, dx, dy); o > bestOverlap) {
                    bestOverlap = o;
                    best = caption;
                }
    }
    return best;
}
