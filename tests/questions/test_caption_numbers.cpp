/*
 * Runs two number conversions through tables of input and expected result: CaptionNumber from text
 * to a double, WholeInt16 from a double to an int16_t. Either gives an empty optional when the
 * input has no usable value.
 */
#include "CaptionNumbers.h"

#include <gtest/gtest.h>

TEST(CaptionNumber, ReadsTheCaptionOfALabelAsANumberOrNone) {
    // The whole caption must be a number: "2 apples" gives nothing rather than 2, and an empty
    // caption gives nothing rather than 0. "nan" and "inf" have rows of their own because
    // QString's conversion to double accepts them.
    const std::pair<const char*, std::optional<double>> cases[] = {{"2", 2.0},
                                                                   {"2.0", 2.0},
                                                                   {" 3 ", 3.0},
                                                                   {"2.5", 2.5},
                                                                   {"-1", -1.0},
                                                                   {"1e0", 1.0},
                                                                   {"", std::nullopt},
                                                                   {"two", std::nullopt},
                                                                   {"2 apples", std::nullopt},
                                                                   {"nan", std::nullopt},
                                                                   {"inf", std::nullopt}};
    for (const auto& [caption, number] : cases)
        EXPECT_EQ(CaptionNumber(QString::fromLatin1(caption)), number) << '"' << caption << '"';
}

TEST(WholeInt16, RoundsToTheNearestAndRefusesWhatSixteenBitsCannotHold) {
    // A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The range applies after
    // rounding: 32767.4 becomes 32767 and fits, while 32767.5 becomes 32768 and is refused.
    const std::pair<double, std::optional<int16_t>> cases[] = {{3.0, 3},
                                                               {2.4, 2},
                                                               {2.5, 2},
                                                               {3.5, 4},
                                                               {-2.5, -2},
                                                               {32767.0, 32767},
                                                               {32767.4, 32767},
                                                               {32767.5, std::nullopt},
                                                               {-32768.0, -32768},
                                                               {-32768.6, std::nullopt},
                                                               {40000.0, std::nullopt}};
    for (const auto& [number, whole] : cases)
        EXPECT_EQ(WholeInt16(number), whole) << number;
}
