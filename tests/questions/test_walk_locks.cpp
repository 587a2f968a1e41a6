// Another program writes to the question file while the game walks its table: a walk that only
// reads never waits for it, and a walk that writes waits for it and then sees one state of the
// file.
#include "QuestionBank.h"
#include "QuestionDatabaseError.h"

#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using testing::HasSubstr;

namespace {

using Marks = std::vector<SqlValue>;

struct ReadingWalk {
    const char* name;
    std::vector<QuestionRow> rows;
    std::function<void(QuestionBank&)> walk;
};

void PrintTo(const ReadingWalk& walk, std::ostream* out) {
    *out << walk.name;
}

const ReadingWalk ReadingWalks[] = {
    {"ShiftRWithNothingToClear",
     {Row(1, 1), Row(2, 3, 2), Row(3, 5)},
     [](QuestionBank& bank) { bank.questions.ClearUsedFlags(); }},
    {"ALoadBeforeAnyLevelIsChosen",
     {Row(1, 1, 1), Row(2, 3), Row(3, 5, 1)},
     [](QuestionBank& bank) {
         bank.load(0, {0.0f, 0.0f, 0.0f});
     }},
    {"ALoadForALevelTheTableLacks",
     {Row(1, 1), Row(1, 3, 1), Row(2, 5)},
     [](QuestionBank& bank) {
         bank.load(3, {0.5f, 0.5f, 0.5f});
     }},
};

// The file in a journal mode, and another program holding its write lock with a change not yet
// committed, as a program in the middle of writing does.
class AnotherProgramWriting : public testing::TestWithParam<std::tuple<const char*, ReadingWalk>> {
};

} // namespace

TEST_P(AnotherProgramWriting, DoesNotStopAWalkThatOnlyReads) {
    const auto& [journalMode, reading] = GetParam();
    // The walk gives up on a lock after 200 ms: if it asked for the write lock, it would fail.
    QuestionBank bank(reading.rows);
    bank.db.setJournalMode(journalMode);
    const Marks before = bank.db.usedMarks();
    SqliteTestConnection other(bank.db.path());
    other.exec("BEGIN IMMEDIATE; UPDATE Sheet1 SET Question = 'being edited' WHERE rowid = 1");
    EXPECT_NO_THROW(reading.walk(bank));
    EXPECT_EQ(bank.questions.RecordIndex, static_cast<int32_t>(reading.rows.size()));
    other.exec("COMMIT");
    EXPECT_EQ(bank.db.usedMarks(), before);
}

INSTANTIATE_TEST_SUITE_P(Walks, AnotherProgramWriting,
                         testing::Combine(testing::Values("DELETE", "WAL"),
                                          testing::ValuesIn(ReadingWalks)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

namespace {

class JournalModes : public testing::TestWithParam<const char*> {};

// Another program holds the write lock with `change` made and not committed; it commits after a
// while, when the game's walk has read and waits for the lock to write its first mark.
class CommitLater {
public:
    CommitLater(QuestionBank& bank, const std::string& change) : other_(bank.db.path()) {
        other_.waitForLocks(5000);
        other_.exec("BEGIN IMMEDIATE");
        if (!change.empty())
            other_.exec(change);
        committer_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            other_.exec("COMMIT");
        });
    }
    ~CommitLater() { committer_.join(); }

private:
    SqliteTestConnection other_;
    std::thread committer_;
};

} // namespace

TEST_P(JournalModes, AMarkDueWaitsForAnotherProgramsWriteThenNamesTheMarkingWhenItLasts) {
    QuestionBank bank({Row(1, 1), Row(1, 2), Row(1, 4)});
    bank.db.setJournalMode(GetParam());
    const QByteArray before = bank.db.fileBytes();
    SqliteTestConnection other(bank.db.path());
    other.exec("BEGIN IMMEDIATE");
    std::string message;
    try {
        bank.load(1, {0.0f, 0.0f, 0.0f});
    } catch (const QuestionDatabaseError& error) {
        message = error.what();
    }
    EXPECT_THAT(message, HasSubstr("locked by another program"));
    EXPECT_THAT(message, HasSubstr("(while writing a used mark)"));
    // The first pass read the table in full before a mark was due.
    EXPECT_EQ(bank.questions.QuestionText[2], "Q2");
    other.exec("ROLLBACK");
    EXPECT_EQ(bank.db.fileBytes(), before);
}

TEST_P(JournalModes, AClearingWaitsForAnotherProgramsWriteAndThenClearsWhatTheFileHolds) {
    const struct {
        const char* name;
        std::string change;
    } cases[] = {
        {"nothing changed", ""},
        // Before and after the first mark the walk meets; the one before is read again.
        {"marks set on both sides of the first",
         "UPDATE Sheet1 SET Used = 1 WHERE rowid IN (1, 3)"},
        {"a record added", "INSERT INTO Sheet1 (Used) VALUES (1)"},
    };
    for (const auto& c : cases) {
        QuestionBank bank({Row(1, 1), Row(1, 1, 1), Row(2, 1)}, std::chrono::seconds(10));
        bank.db.setJournalMode(GetParam());
        {
            CommitLater other(bank, c.change);
            bank.questions.ClearUsedFlags();
        }
        const Marks marks = bank.db.usedMarks();
        EXPECT_EQ(marks, Marks(marks.size(), 0LL)) << c.name;
        EXPECT_EQ(bank.questions.RecordTotal, static_cast<int32_t>(marks.size())) << c.name;
        EXPECT_TRUE(bank.form.datQuestions().Recordset().PastEnd()) << c.name;
    }
}

TEST_P(JournalModes, ALoadThatWaitedToMarkDrawsFromTheFileAsItNowStands) {
    // Band 1 holds positions 0 to 2 and draws rank 2 of them. The other program marks
    // position 0 used after the game read it: in the file as it now stands, rank 2 of band 1
    // is position 2, not position 1.
    QuestionBank bank({Row(1, 1), Row(1, 1), Row(1, 1), Row(1, 2), Row(1, 4)},
                      std::chrono::seconds(10));
    bank.db.setJournalMode(GetParam());
    {
        CommitLater other(bank, "UPDATE Sheet1 SET Used = 1 WHERE rowid = 1");
        bank.load(1, {0.5f, 0.0f, 0.0f});
    }
    EXPECT_EQ(bank.picks(), (std::array<int16_t, 3>{2, 3, 4}));
    EXPECT_EQ(bank.db.usedMarks(), (Marks{1LL, 0LL, 1LL, 1LL, 1LL}));
}

INSTANTIATE_TEST_SUITE_P(Files, JournalModes, testing::Values("DELETE", "WAL"));
