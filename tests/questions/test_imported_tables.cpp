// Question tables brought in from elsewhere, whose fields hold their numbers as text or keep
// Access's way of storing a ticked yes/no field.
#include "QuestionBank.h"

#include <gtest/gtest.h>

namespace {

using Marks = std::vector<SqlValue>;

// A bank exported from Access as CSV: Used is 0 or -1 (Access's Yes), and sqlite3's .import,
// making the table itself, stores every field as text.
const QByteArray ExportedBank = "Question,Correct,Alt1,Alt2,Alt3,Difficulty,AgeGroup,Used\n"
                                "Q0,C0,W0.1,W0.2,W0.3,1,2,0\n"
                                "Q1,C1,W1.1,W1.2,W1.3,1,2,-1\n"
                                "Q2,C2,W2.1,W2.2,W2.3,3,2,0\n"
                                "Q3,C3,W3.1,W3.2,W3.3,1,1,1\n"
                                "Q4,C4,W4.1,W4.2,W4.3,5,2,0\n"
                                "Q5,C5,W5.1,W5.2,W5.3,2,2,-1\n";

Marks texts(std::initializer_list<const char*> values) {
    Marks marks;
    for (const char* value : values)
        marks.push_back(std::string(value));
    return marks;
}

} // namespace

TEST(ImportedTable, ATableMadeBySqlite3sImportIsPlayedAndItsMarksStayText) {
    QuestionBank bank(QuestionBank::ImportedCsv{ExportedBank});
    SqliteTestConnection check(bank.db.path());
    ASSERT_EQ(check.query("SELECT DISTINCT typeof(Used) || typeof(AgeGroup) FROM Sheet1"),
              (std::vector<std::vector<SqlValue>>{{std::string("texttext")}}));

    bank.load(2, {0.0f, 0.0f, 0.0f});
    // The ticked -1 at positions 1 and 5 are used: bands 1 and 2 take 0 and 2.
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{0, 2, 4}));
    EXPECT_EQ(bank.questions.QuestionText[2], "Q2");
    EXPECT_EQ(bank.questions.CorrectText[4], "C4");
    EXPECT_EQ(bank.db.usedMarks(), texts({"1", "-1", "1", "1", "1", "-1"}));
    EXPECT_EQ(bank.warnings.str(), "");

    bank.questions.ClearUsedFlags();
    EXPECT_EQ(bank.db.usedMarks(), texts({"0", "0", "0", "0", "0", "0"}));
}

TEST(ImportedTable, AnAccessTickMakesABandDryAndTheClearingFreesIt) {
    QuestionBank bank(QuestionBank::ImportedCsv{ExportedBank});
    // Band 3 of level 2 has its one question ticked, as Access stores it.
    bank.db.exec("UPDATE Sheet1 SET Used = '-1' WHERE rowid = 5");
    bank.load(2, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{0, 2, 4}));
    EXPECT_EQ(bank.db.usedMarks(), texts({"1", "0", "1", "0", "1", "0"}));
}
