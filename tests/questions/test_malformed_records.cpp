/*
 * Loads tables whose records hold a wrong type, a number out of range or a place beyond what a
 * game can hold, and checks that the level's sound records are still picked. Draws are scripted,
 * so the expected picks are exact, and the loader's reports are read back as text from
 * bank.warnings. Positions count from 0 in rowid order, while the row named in a report counts
 * from 1.
 */
#include "QuestionBank.h"

#include <gtest/gtest.h>

namespace {

int linesOf(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(MalformedRecords, AnAgeGroupThatIsNoNumberMakesTheRecordBelongToNoLevel) {
    // The word, the null and the empty string stand in AgeGroup, and each Difficulty is a valid 1,
    // so only the level can keep these three out of band 1.
    QuestionBank bank({QuestionRow{std::string("one"), 1LL}, QuestionRow{nullptr, 1LL},
                       QuestionRow{std::string(""), 1LL}, Row(1, 1), Row(1, 2), Row(1, 4)});
    bank.load(1, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{3, 4, 5}));
    EXPECT_EQ(bank.questions.QuestionText[0], "");
    EXPECT_EQ(bank.db.usedMarks(), (std::vector<SqlValue>{0LL, 0LL, 0LL, 1LL, 1LL, 1LL}));
    const std::string warnings = bank.warnings.str();
    EXPECT_EQ(linesOf(warnings), 3) << warnings;
    EXPECT_NE(warnings.find("position 0 (row 1 in rowid order): AgeGroup \"one\" is not a number"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find(bank.db.path().toStdString()), std::string::npos) << warnings;
}

TEST(MalformedRecords, ADifficultyThatIsNoSixteenBitNumberPutsTheQuestionInNoBand) {
    // Unlike a bad AgeGroup, a bad Difficulty leaves the record in its level: its text is stored,
    // but its difficulty becomes 0, which lies in no band. 40000 and -40000 are numbers, yet do
    // not fit in an int16_t.
    QuestionBank bank({QuestionRow{1LL, std::string("hard")}, QuestionRow{1LL, 40000LL},
                       QuestionRow{1LL, -40000LL}, QuestionRow{1LL, nullptr}, Row(1, 1), Row(1, 2),
                       Row(1, 4)});
    bank.load(1, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{4, 5, 6}));
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(bank.questions.QuestionText[p], "Q" + QString::number(p));
        EXPECT_EQ(bank.questions.QuestionDiff[p], 0);
    }
    const std::string warnings = bank.warnings.str();
    EXPECT_EQ(linesOf(warnings), 4) << warnings;
    for (const char* said :
         {"position 0 (row 1 in rowid order): Difficulty \"hard\" is not a number, so the "
          "question is in no difficulty band",
          "position 1 (row 2 in rowid order): Difficulty \"40000\" is outside -32768 to 32767",
          "position 2 (row 3 in rowid order): Difficulty \"-40000\" is outside -32768 to 32767",
          "position 3 (row 4 in rowid order): Difficulty \"\" is not a number"})
        EXPECT_NE(warnings.find(said), std::string::npos) << said << "\n" << warnings;
}

TEST(MalformedRecords, AFractionalDifficultyRoundsToTheNearestWholeNumber) {
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The second matters for the
    // picks, as 4 is in band 3 and 3 would leave that band empty.
    QuestionBank bank({Row(1, 1), QuestionRow{1LL, 2.5}, QuestionRow{1LL, 3.5}});
    bank.load(1, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bank.questions.QuestionDiff[1], 2);
    EXPECT_EQ(bank.questions.QuestionDiff[2], 4);
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{0, 1, 2}));
    EXPECT_EQ(bank.warnings.str(), "");
}

TEST(MalformedRecords, AUsedThatIsNoneOf0And1AndMinus1IsGreyedNeverDrawnNorClearedAndReported) {
    const std::vector<SqlValue> odd = {std::string("x"), 2LL, nullptr, 0.5, std::string("")};
    std::vector<QuestionRow> rows;
    for (const SqlValue& used : odd)
        rows.push_back({1LL, 1LL, used});
    for (long long difficulty : {1, 2, 4})
        rows.push_back(Row(1, difficulty));
    QuestionBank bank(rows);
    bank.load(1, {0.0f, 0.0f, 0.0f});
    // The load has marked positions 5 to 7 with 1; this clearing sets them back to 0 and must
    // leave the five odd values as they were.
    bank.questions.ClearUsedFlags();
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{5, 6, 7}));
    std::vector<SqlValue> expected = odd;
    expected.insert(expected.end(), {0LL, 0LL, 0LL});
    EXPECT_EQ(bank.db.usedMarks(), expected);
    const std::string warnings = bank.warnings.str();
    EXPECT_EQ(linesOf(warnings), 5) << warnings;
    EXPECT_NE(warnings.find("position 0 (row 1 in rowid order): Used \"x\" is none of 0, 1 and "
                            "-1, so it reads as greyed"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("position 3 (row 4 in rowid order): Used \"0.5\""), std::string::npos)
        << warnings;
}

TEST(MalformedRecords, AQuestionOfTheLevelBeyondPosition500IsLeftOutAndKeepsItsMark) {
    std::vector<QuestionRow> rows = {Row(1, 1), Row(1, 2), Row(1, 4)};
    rows.resize(550, Row(2, 1));
    rows.push_back(Row(1, 1));
    QuestionBank bank(rows);
    // Position 550 would be the second question of band 1. With a count of 2, the draw 0.99 gives
    // rank 1 + int(1.98) = 2 and would pick it; with it left out, the count is 1 and the rank 1,
    // at position 0.
    bank.load(1, {0.99f, 0.0f, 0.0f});
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{0, 1, 2}));
    EXPECT_EQ(std::get<long long>(bank.db.usedMarks()[550]), 0);
    EXPECT_EQ(linesOf(bank.warnings.str()), 1);
    EXPECT_NE(bank.warnings.str().find("position 550"), std::string::npos) << bank.warnings.str();
}

TEST(MalformedRecords, AnEmptyTableLoadsNothingAndPicksPosition1) {
    QuestionBank bank;
    bank.load(1, {0.2f, 0.4f, 0.6f});
    // GamePicks starts as zeros, so the ones show that the load itself set the picks.
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{1, 1, 1}));
    EXPECT_EQ(bank.questions.RecordTotal, 0);
    EXPECT_NE(bank.warnings.str().find("holds no question"), std::string::npos);
}

TEST(MalformedRecords, EachIsReportedOnceHoweverManyLoadsMeetIt) {
    QuestionBank bank({QuestionRow{std::string("x"), 1LL}, QuestionRow{1LL, std::string("y")},
                       Row(1, 1), Row(1, 2), Row(1, 4), Row(1, 1), Row(1, 2), Row(1, 4)});
    bank.load(1, {0.0f, 0.0f, 0.0f});
    bank.load(1, {0.0f, 0.0f, 0.0f}); // this one also clears, walking the table a third time
    EXPECT_EQ(linesOf(bank.warnings.str()), 2) << bank.warnings.str();
}
