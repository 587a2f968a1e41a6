/*
 * Runs ClearUsedFlags over small tables and checks what it leaves in the file, the record counters
 * and the warnings. A test builds a QuestionBank, clears through bank.questions and reads the
 * marks back through bank.db, so the stored values are compared and not what the check box shows.
 * Row takes the age group, the difficulty and the mark, which is 0 when left out.
 */
#include "QuestionBank.h"

#include <gtest/gtest.h>

TEST(ClearUsedFlags, ClearsTheMarksOfEveryLevelTheLastRecordIncluded) {
    QuestionBank bank({Row(1, 1, 1), Row(2, 3, 1), Row(3, 5, 0), Row(2, 2, 1), Row(3, 4, 1)});
    bank.questions.ClearUsedFlags();
    EXPECT_EQ(bank.db.usedMarks(), (std::vector<SqlValue>{0LL, 0LL, 0LL, 0LL, 0LL}));
    EXPECT_EQ(bank.questions.RecordTotal, 5);
    // Positions count from 0, so a finished walk over five records leaves the index at 5, one past
    // the last.
    EXPECT_EQ(bank.questions.RecordIndex, 5);
    EXPECT_TRUE(bank.form.datQuestions().Recordset().PastEnd());
    EXPECT_EQ(bank.random.seedings, 0);
    EXPECT_EQ(bank.random.drawsTaken, 0);
}

TEST(ClearUsedFlags, LeavesGreyedMarksAsTheyAreAndClearsAnAccessTickToo) {
    // The marks are 2, NULL, -1 and 1: the first two read as greyed and stay, the other two read
    // as ticked.
    QuestionBank bank({Row(1, 1, 2), QuestionRow{1LL, 1LL, nullptr}, Row(1, 1, -1), Row(1, 1, 1)});
    bank.questions.ClearUsedFlags();
    // -1, Access's stored Yes, is ticked like 1 and cleared to the game's own 0.
    EXPECT_EQ(bank.db.usedMarks(), (std::vector<SqlValue>{2LL, nullptr, 0LL, 0LL}));
    const std::string warnings = bank.warnings.str();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 2) << warnings;
    EXPECT_NE(warnings.find("position 0 (row 1 in rowid order): Used \"2\""), std::string::npos);
    EXPECT_NE(warnings.find("position 1 (row 2 in rowid order): Used \"\""), std::string::npos);
}

TEST(ClearUsedFlags, ASecondClearingWritesNothing) {
    QuestionBank bank({Row(1, 1, 1), Row(2, 1, 0), Row(3, 1, 1)});
    bank.questions.ClearUsedFlags();
    // Compares bytes because equal marks would not reveal a needless write: an SQLite commit that
    // changes pages also changes the file's header.
    const QByteArray afterFirst = bank.db.fileBytes();
    bank.questions.ClearUsedFlags();
    EXPECT_EQ(bank.db.fileBytes(), afterFirst);
}

TEST(ClearUsedFlags, ClearsATableOfOneRecord) {
    QuestionBank bank({Row(2, 4, 1)});
    bank.questions.ClearUsedFlags();
    EXPECT_EQ(bank.db.usedMarks(), (std::vector<SqlValue>{0LL}));
    EXPECT_EQ(bank.questions.RecordIndex, 1);
}

TEST(ClearUsedFlags, BeforeAnyGameLoadsTheWindowAndOpensTheDatabase) {
    QuestionBank bank({Row(1, 1, 1)});
    ASSERT_FALSE(bank.form.IsLoaded());
    bank.questions.ClearUsedFlags();
    EXPECT_TRUE(bank.form.IsLoaded());
    EXPECT_EQ(bank.db.usedMarks(), (std::vector<SqlValue>{0LL}));
}

TEST(ClearUsedFlags, DuringAGameKeepsThePicksInMemoryAndFreesThemForLaterGames) {
    QuestionBank bank({Row(1, 1), Row(1, 2), Row(1, 4)});
    // Difficulties 1, 2 and 4 put one record in each band, so the picks are positions 0, 1 and 2.
    bank.load(1, {0.0f, 0.0f, 0.0f});
    bank.questions.ClearUsedFlags();
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{0, 1, 2}));
    EXPECT_EQ(bank.questions.QuestionText[1], "Q1");
    EXPECT_EQ(bank.db.usedMarks(), (std::vector<SqlValue>{0LL, 0LL, 0LL}));
}

TEST(ClearUsedFlags, OnAnEmptyTableDoesNothing) {
    QuestionBank bank;
    const QByteArray before = bank.db.fileBytes();
    bank.questions.ClearUsedFlags();
    EXPECT_EQ(bank.questions.RecordTotal, 0);
    EXPECT_EQ(bank.db.fileBytes(), before);
}
