#include "QuestionBank.h"

#include <gtest/gtest.h>

namespace {

using Picks = std::array<int16_t, 3>;
using Marks = std::vector<SqlValue>;

struct LoadCase {
    const char* name;
    std::vector<QuestionRow> rows;
    int16_t level;
    std::vector<float> draws; // bands 1, 2, 3
    Picks picks;
    Marks marksAfter;
    // The one record reported for its greyed mark; -1 when nothing is reported.
    int greyedPosition = -1;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

Marks marks(std::initializer_list<long long> values) {
    return Marks(values.begin(), values.end());
}

// The marks of `rows` as they were, but for the picks at `picked`, now 1: nothing was cleared.
Marks onlyThePicksMarked(const std::vector<QuestionRow>& rows, std::initializer_list<int> picked) {
    Marks result;
    for (const QuestionRow& row : rows)
        result.push_back(row.Used);
    for (int p : picked)
        result[p] = 1LL;
    return result;
}

// Level 1 has no band 2 at all; its other bands and level 2 hold used questions too.
const std::vector<QuestionRow> BandTwoLacking = {Row(1, 1), Row(1, 1, 1), Row(1, 4), Row(1, 5, 1),
                                                 Row(2, 2, 1)};

// Level 1's band 2 questions, used, lie beyond position 500, where no game can hold them.
std::vector<QuestionRow> BandTwoTooLate() {
    std::vector<QuestionRow> rows = {Row(1, 1), Row(1, 4), Row(1, 1, 1)};
    rows.resize(501, Row(3, 2, 1));
    rows.push_back(Row(1, 2, 1));
    rows.push_back(Row(1, 3, 1));
    return rows;
}

// Level 1's band 2 is greyed only.
const std::vector<QuestionRow> BandTwoGreyed = {Row(1, 1), Row(1, 2, 2), Row(1, 4), Row(2, 1, 1)};

// Level 1 lacks band 2, and its band 3 questions are all used.
const std::vector<QuestionRow> BandTwoLackingBandThreeUsed = {Row(1, 1), Row(1, 4, 1), Row(2, 2, 1),
                                                              Row(1, 5, 1)};

// Level 1 has two eligible questions in each band: band 1 at 0 and 3, band 2 at 2 and 5,
// band 3 at 4 and 7; position 8 is of band 1 but used already.
const std::vector<QuestionRow> TwoPerBand = {Row(1, 1), Row(2, 1), Row(1, 2),
                                             Row(1, 1), Row(1, 4), Row(1, 3),
                                             Row(3, 5), Row(1, 5), Row(1, 1, 1)};

// Level 1 has no eligible question of band 2 (2 and 5 used, 9 greyed); marks of levels 2 and 3
// are set too.
const std::vector<QuestionRow> BandTwoDry = {Row(1, 1, 1), Row(1, 1),    Row(1, 2, 1), Row(2, 3, 1),
                                             Row(1, 4),    Row(1, 3, 1), Row(3, 1, 1), Row(1, 1),
                                             Row(1, 5, 1), Row(1, 2, 2)};

const LoadCase LoadCases[] = {
    {"AllBandsPresentMarksExactlyTheThreePicks",
     TwoPerBand,
     1,
     {0.0f, 0.5f, 0.99f},
     {0, 5, 7},
     marks({1, 0, 0, 0, 0, 1, 0, 1, 1})},
    {"EachPickIsTheDrawnRankWithinItsBand",
     TwoPerBand,
     1,
     {0.75f, 0.0f, 0.25f},
     {3, 2, 4},
     marks({0, 0, 1, 1, 1, 0, 0, 0, 1})},
    {"ABandOfOneAlwaysGivesThatQuestion",
     {Row(1, 1), Row(1, 2), Row(1, 5)},
     1,
     {0.999f, 0.5f, 0.0f},
     {0, 1, 2},
     marks({1, 1, 1})},
    {"ADryBandClearsEveryLevelsMarksAndTakesItsFirstQuestion",
     BandTwoDry,
     1,
     // band 1 drew from its pass-1 count 2: rank 2 of {0, 1, 7}; band 3 from 1: rank 1 of {4, 8}
     {0.5f, 0.3f, 0.99f},
     {1, 2, 4},
     marks({0, 1, 1, 0, 1, 0, 0, 0, 0, 2}),
     9},
    {"AfterAClearingAQuestionMarkedBeforeCanBePicked",
     BandTwoDry,
     1,
     {0.0f, 0.9f, 0.0f},
     {0, 2, 4},
     marks({1, 0, 1, 0, 1, 0, 0, 0, 0, 2}),
     9},
    {"Difficulty0And6AreStoredButNeverPicked",
     {Row(1, 0), Row(1, 6), Row(1, 1), Row(1, 2), Row(1, 4)},
     1,
     {0.0f, 0.0f, 0.0f},
     {2, 3, 4},
     marks({0, 0, 1, 1, 1})},
    {"AnAgeGroupOf2Point5MatchesNoLevel",
     {QuestionRow{2.5, 1LL}, Row(2, 1), Row(2, 3), Row(2, 5)},
     2,
     {0.0f, 0.0f, 0.0f},
     {1, 2, 3},
     marks({0, 1, 1, 1})},
    {"AGreyedMarkIsNeverDrawn",
     {Row(1, 1, 2), Row(1, 1), Row(1, 2), Row(1, 4)},
     1,
     {0.0f, 0.0f, 0.0f},
     {1, 2, 3},
     marks({2, 1, 1, 1}),
     0},
    // A clearing that could make no question of an empty band eligible is not made.
    {"ALevelNoRecordCarriesKeepsEveryMarkAndPicksPosition1",
     {Row(1, 1, 1), Row(2, 2, 1), Row(3, 4, 1), Row(1, 5, 2)},
     0,
     {0.3f, 0.6f, 0.9f},
     {1, 1, 1},
     marks({1, 1, 1, 2}),
     3},
    {"ABandTheLevelLacksKeepsEveryMark",
     BandTwoLacking,
     1,
     {0.0f, 0.0f, 0.0f},
     {0, 1, 2},
     onlyThePicksMarked(BandTwoLacking, {0, 2})},
    {"ABandWhoseQuestionsLieBeyondPosition500KeepsEveryMark",
     BandTwoTooLate(),
     1,
     {0.0f, 0.0f, 0.0f},
     {0, 1, 1},
     onlyThePicksMarked(BandTwoTooLate(), {0, 1})},
    {"ABandOfGreyedQuestionsOnlyKeepsEveryMark",
     BandTwoGreyed,
     1,
     {0.0f, 0.0f, 0.0f},
     {0, 1, 2},
     onlyThePicksMarked(BandTwoGreyed, {0, 2}),
     1},
    {"ALackingBandBesideADryOneThatAClearingRefillsClearsEveryMark",
     BandTwoLackingBandThreeUsed,
     1,
     {0.0f, 0.0f, 0.0f},
     // band 3 drew rank 1 from its pass-1 count 0: its first question after the clearing
     {0, 1, 1},
     marks({1, 1, 0, 0})},
    {"ABandTheLevelLacksKeepsRank1",
     {Row(1, 1), Row(1, 2), Row(2, 4)},
     1,
     {0.0f, 0.0f, 0.7f},
     {0, 1, 1},
     marks({1, 1, 0})},
};

class LoadQuestionsCase : public testing::TestWithParam<LoadCase> {};

} // namespace

TEST_P(LoadQuestionsCase, PicksAndMarks) {
    const LoadCase& c = GetParam();
    QuestionBank bank(c.rows);
    bank.load(c.level, c.draws);
    EXPECT_EQ(bank.picks(), c.picks);
    EXPECT_EQ(bank.db.usedMarks(), c.marksAfter);
    EXPECT_EQ(bank.random.seedings, 1);
    EXPECT_EQ(bank.random.drawsTaken, 3);
    const std::string warnings = bank.warnings.str();
    if (c.greyedPosition < 0) {
        EXPECT_EQ(warnings, "");
    } else {
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        EXPECT_NE(warnings.find("position " + std::to_string(c.greyedPosition) + " (row " +
                                std::to_string(c.greyedPosition + 1) +
                                " in rowid order): Used \"2\" is none of 0, 1 and -1"),
                  std::string::npos)
            << warnings;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, LoadQuestionsCase, testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadQuestions, GamePicksAreZeroBeforeTheFirstLoad) {
    QuestionBank bank({Row(1, 1)});
    EXPECT_EQ(bank.questions.GamePicks, (std::array<int16_t, 4>{0, 0, 0, 0}));
}

TEST(LoadQuestions, StoresTheTextsOfEveryEligibleRecordAtItsPosition) {
    QuestionBank bank({Row(1, 1), Row(2, 1), Row(1, 0), Row(1, 2, 1), Row(1, 3), Row(1, 4)});
    bank.load(1, {0.0f, 0.0f, 0.0f});
    for (int p : {0, 2, 4, 5}) {
        const QString n = QString::number(p);
        EXPECT_EQ(bank.questions.QuestionText[p], "Q" + n);
        EXPECT_EQ(bank.questions.CorrectText[p], "C" + n);
        EXPECT_EQ(bank.questions.WrongText[p][0], "W" + n + ".1");
        EXPECT_EQ(bank.questions.WrongText[p][1], "W" + n + ".2");
        EXPECT_EQ(bank.questions.WrongText[p][2], "W" + n + ".3");
        EXPECT_EQ(bank.questions.WrongText[p][3], "") << "column 3 is never written";
    }
    EXPECT_EQ(bank.questions.QuestionDiff[2], 0);
    EXPECT_EQ(bank.questions.QuestionDiff[5], 4);
    for (int p : {1, 3}) {
        EXPECT_EQ(bank.questions.QuestionText[p], "") << "position " << p << " is not eligible";
        EXPECT_EQ(bank.questions.CorrectText[p], "");
    }
}

TEST(LoadQuestions, ASecondLoadForAnotherLevelKeepsTheFirstLoadsTextsElsewhere) {
    QuestionBank bank({Row(1, 1), Row(2, 1), Row(1, 2), Row(2, 2), Row(1, 4), Row(2, 4)});
    bank.load(1, {0.0f, 0.0f, 0.0f});
    bank.db.exec("UPDATE Sheet1 SET Question = 'changed', Correct = 'changed'");
    bank.load(2, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{1, 3, 5}));
    for (int p : {1, 3, 5})
        EXPECT_EQ(bank.questions.QuestionText[p], "changed");
    for (int p : {0, 2, 4}) {
        EXPECT_EQ(bank.questions.QuestionText[p], "Q" + QString::number(p));
        EXPECT_EQ(bank.questions.CorrectText[p], "C" + QString::number(p));
    }
}

TEST(LoadQuestions, LeavesTheCountersAtTheRecordTotalAndTheRecordsetPastTheEnd) {
    QuestionBank bank({Row(1, 1), Row(1, 2), Row(1, 4), Row(3, 1)});
    bank.load(1, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bank.questions.RecordTotal, 4);
    EXPECT_EQ(bank.questions.RecordIndex, 4);
    EXPECT_TRUE(bank.form.datQuestions().Recordset().PastEnd());
}

TEST(LoadQuestions, RecordsBeyondPosition500OfOtherLevelsLoadNormally) {
    std::vector<QuestionRow> rows = {Row(1, 1), Row(1, 2), Row(1, 4)};
    rows.resize(600, Row(2, 1));
    QuestionBank bank(rows);
    bank.load(1, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{0, 1, 2}));
    EXPECT_EQ(bank.questions.RecordTotal, 600);
    EXPECT_EQ(bank.warnings.str(), "");
}

TEST(LoadQuestions, ALoadAfterABandRanDryClearsAndDrawsFromThePassOneCounts) {
    // One question in bands 2 and 3, four in band 1: each load marks one of the four until a
    // load finds bands 2 and 3 used up and clears.
    QuestionBank bank({Row(1, 1), Row(1, 1), Row(1, 2), Row(1, 1), Row(1, 4), Row(1, 1)});
    bank.load(1, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{0, 2, 4}));
    // Bands 2 and 3 are now dry: the next load clears and picks among band 1's pass-1 three.
    bank.load(1, {0.99f, 0.0f, 0.0f});
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{3, 2, 4}));
    EXPECT_EQ(bank.db.usedMarks(), marks({0, 0, 1, 1, 1, 0}));
}

TEST(LoadQuestions, EveryQuestionOfABandIsDrawnEquallyOftenOverEvenlySpreadDraws) {
    QuestionBank bank({Row(1, 1), Row(1, 2), Row(1, 1), Row(1, 4), Row(1, 1), Row(1, 1)});
    const int loads = 400;
    std::map<int16_t, int> timesPicked;
    for (int k = 0; k < loads; ++k) {
        bank.db.exec("UPDATE Sheet1 SET Used = 0");
        bank.load(1, {(k + 0.5f) / loads, 0.5f, 0.5f});
        ++timesPicked[bank.questions.GamePicks[0]];
    }
    EXPECT_EQ(timesPicked, (std::map<int16_t, int>{{0, 100}, {2, 100}, {4, 100}, {5, 100}}));
}

TEST(LoadQuestions, TheRankOfADrawFollowsOnePlusTheIntegerPartOfCountTimesDraw) {
    const std::pair<float, int16_t> drawsAndPicks[] = {
        {0.0f, 0}, {0.3333f, 0}, {0.3334f, 1}, {0.6666f, 1}, {0.6667f, 2}, {0.99999994f, 2}};
    for (const auto& [draw, pick] : drawsAndPicks) {
        QuestionBank bank({Row(1, 1), Row(1, 1), Row(1, 1), Row(1, 2), Row(1, 4)});
        bank.load(1, {draw, 0.0f, 0.0f});
        EXPECT_EQ(bank.questions.GamePicks[0], pick) << "draw " << draw;
    }
}
