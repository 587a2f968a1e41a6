/*
 * Checks that a database which cannot be opened, locked or written gives a QuestionDatabaseError
 * with a telling message and leaves the file unchanged. The groups follow the life of the file:
 * faults at opening, missing write permission, locks of another connection, and a file taken away
 * while the form has it open. Most tests set up the fault, run a load or a clearing, then compare
 * the message and the contents with those from before. Faults of one kind share a table, so a new
 * case is usually one more row.
 */
#include "QuestionBank.h"
#include "WithoutRootPower.h"

#include <QDir>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using testing::HasSubstr;

namespace {

// Raises the error of referring to the question table (the first new game's load).
std::string loadError(const QString& path) {
    // Building the form does not open the file; Load does, so the error is expected there.
    frmDataAccess form(path, std::chrono::milliseconds(200));
    try {
        form.Load();
    } catch (const QuestionDatabaseError& error) {
        // A failed load must leave the window unloaded, so that a later call tries the opening
        // again.
        EXPECT_FALSE(form.IsLoaded());
        return error.what();
    }
    // An empty result means that nothing was thrown, which fails the callers' search for a message
    // text.
    return {};
}

// A failed ASSERT leaves this function but not the test that called it. The file is flushed and
// closed when QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds the start of an Access file: four bytes, the engine name at offset 4, then zeros up to
// 2048 bytes. With the 15 letters of "Standard Jet DB" that is 4 + 15 + 2029. The first four bytes
// need an explicit length because a zero byte would otherwise end the string.
QByteArray accessHeader(const char* engine) {
    QByteArray head("\x00\x01\x00\x00", 4);
    head += engine;
    head += QByteArray(2048 - head.size(), '\0');
    return head;
}

// One way the file can be unfit for opening: make prepares it at the fixture's path, and says is a
// part of the message expected.
struct OpenFault {
    const char* name;
    std::function<void(QuestionDatabaseFixture&)> make;
    const char* says;
};

void PrintTo(const OpenFault& fault, std::ostream* out) {
    *out << fault.name;
}

// MissingFile does nothing, so no file exists at the path.
const OpenFault OpenFaults[] = {
    {"MissingFile", [](QuestionDatabaseFixture&) {}, "file not found"},
    {"Folder", [](QuestionDatabaseFixture& db) { QDir().mkdir(db.path()); }, "not a file"},
    {"EmptyFile", [](QuestionDatabaseFixture& db) { writeFile(db.path(), {}); }, "empty"},
    {"TextFile",
     [](QuestionDatabaseFixture& db) { writeFile(db.path(), "Question,Correct\nWhy?,Because\n"); },
     "not an SQLite 3 database"},
    {"DamagedSqliteFile",
     [](QuestionDatabaseFixture& db) {
         // The 16 bytes are SQLite's own file header text with its closing zero, followed by 4080
         // bytes of filler to make 4096. A check of the header text alone would accept this file,
         // so the damage has to be noticed by reading further.
         writeFile(db.path(), QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f'));
     },
     "not an SQLite 3 database"},
    {"AccessJetFile",
     [](QuestionDatabaseFixture& db) { writeFile(db.path(), accessHeader("Standard Jet DB")); },
     "Microsoft Access database"},
    {"AccessAceFile",
     [](QuestionDatabaseFixture& db) { writeFile(db.path(), accessHeader("Standard ACE DB")); },
     "Microsoft Access database"},
    {"NoTableSheet1",
     [](QuestionDatabaseFixture& db) {
         // The eight fields are complete here; only the table's name is different.
         db.create({}, "CREATE TABLE Questions (Question, Correct, Alt1, Alt2, Alt3, "
                       "Difficulty, AgeGroup, Used)");
     },
     "no table \"Sheet1\""},
    {"MissingFields",
     [](QuestionDatabaseFixture& db) {
         // Two fields are left out, and the message must name both at once.
         SqliteTestConnection(db.path(), true)
             .exec("CREATE TABLE Sheet1 (Question, Correct, Alt1, Alt2, Alt3, Difficulty)");
     },
     "lacks the fields \"AgeGroup\", \"Used\""},
};

class OpeningFault : public testing::TestWithParam<OpenFault> {};

} // namespace

TEST_P(OpeningFault, IsAClearErrorNamingTheFileAndChangesNothing) {
    QuestionDatabaseFixture db;
    GetParam().make(db);
    // Recorded before the load, because SQLite by default creates a missing file when it opens
    // one.
    const bool existed = QFileInfo::exists(db.path());
    const QByteArray before = db.fileBytes();
    const std::string message = loadError(db.path());
    EXPECT_THAT(message, HasSubstr(GetParam().says));
    EXPECT_THAT(message, HasSubstr(QDir::toNativeSeparators(db.path()).toStdString()));
    EXPECT_EQ(QFileInfo::exists(db.path()), existed) << "the database must never be created";
    EXPECT_EQ(db.fileBytes(), before);
}

// Gives the runs the names from the table, which must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, OpeningFault, testing::ValuesIn(OpenFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseErrors, AnAccessFileIsToldHowToMakeAnSqliteOne) {
    QuestionDatabaseFixture db;
    writeFile(db.path(), accessHeader("Standard Jet DB"));
    const std::string message = loadError(db.path());
    EXPECT_THAT(message, HasSubstr("SQLite 3 database named db1.mdb with a table \"Sheet1\""));
    EXPECT_THAT(message, HasSubstr("sqlite3 db1.mdb < resources/sample-questions.sql"));
}

namespace {

// Which permission is withheld. The folder matters as well as the file, because SQLite creates its
// rollback journal next to the database.
struct WriteFault {
    const char* name;
    bool fileWritable;
    bool folderWritable;
    const char* says;
};

void PrintTo(const WriteFault& fault, std::ostream* out) {
    *out << fault.name;
}

class UnwritableDatabase : public testing::TestWithParam<WriteFault> {
protected:
    void SetUp() override {
        // The first and last rows are ticked, so a clearing has something to write. The table is
        // made before the permissions are taken away, since creating it needs them.
        db.create({Row(1, 1, 1), Row(1, 2), Row(1, 4), Row(2, 1, 1)});
        WithoutRootPower::setWritable(db.path(), GetParam().fileWritable);
        WithoutRootPower::setWritable(db.folder(), GetParam().folderWritable);
        before = db.fileBytes();
    }
    // Removing files from a folder needs write permission on it, so this is given back before the
    // fixture is destroyed.
    void TearDown() override { WithoutRootPower::setWritable(db.folder(), true); }

    // Root is not bound by permission bits, so the walk runs through WithoutRootPower. The form is
    // built inside the callback so that the opening happens under the same restriction.
    std::string errorOf(const std::function<void(QuestionsAccess&)>& walk) {
        return WithoutRootPower::errorRaised([&] {
            frmDataAccess form(db.path());
            ScriptedRandom random({0.0f, 0.0f, 0.0f});
            QuestionsAccess questions(form, random);
            questions.CurrentLevel = 1;
            walk(questions);
        });
    }

    QuestionDatabaseFixture db;
    QByteArray before;
};

} // namespace

TEST_P(UnwritableDatabase, ClearingMarksIsAClearErrorAndChangesNothing) {
    const std::string message = errorOf([](QuestionsAccess& q) { q.ClearUsedFlags(); });
    EXPECT_THAT(message, HasSubstr(GetParam().says));
    EXPECT_THAT(message, HasSubstr(QDir::toNativeSeparators(db.path()).toStdString()));
    EXPECT_EQ(db.fileBytes(), before);
    // A journal left behind could be taken by the next opening for an interrupted write that has
    // to be rolled back.
    EXPECT_FALSE(QFileInfo::exists(db.path() + "-journal"));
}

TEST_P(UnwritableDatabase, MarkingThePicksIsAClearErrorAndChangesNothing) {
    const std::string message = errorOf([](QuestionsAccess& q) { q.LoadQuestions(); });
    EXPECT_THAT(message, HasSubstr(GetParam().says));
    EXPECT_EQ(db.fileBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, UnwritableDatabase,
    testing::Values(WriteFault{"ReadOnlyFile", false, true, "the file is read-only"},
                    WriteFault{"ReadOnlyFolder", true, false, "is not writable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseErrors, AReadOnlyFileServesAWalkThatWritesNothing) {
    QuestionDatabaseFixture db;
    // Neither mark needs writing: 0 is already clear and 2 is greyed, which a clearing leaves
    // alone. The walk must not ask for write access until it has a change to save.
    db.create({Row(1, 1, 0), Row(2, 1, 2)});
    WithoutRootPower::setWritable(db.path(), false);
    WithoutRootPower::setWritable(db.folder(), true);
    const std::string message = WithoutRootPower::errorRaised([&] {
        frmDataAccess form(db.path());
        ScriptedRandom random;
        QuestionsAccess(form, random).ClearUsedFlags();
    });
    EXPECT_EQ(message, "");
}

namespace {

// A question table that another program holds a lock on.
struct LockedTable : testing::Test {
    // The bank's default wait of 200 milliseconds keeps these tests short, as the lock outlasts
    // it.
    QuestionBank bank{{Row(1, 1, 1), Row(1, 2), Row(1, 4)}};
    QByteArray before;
    std::string errorOf(const std::function<void()>& walk) {
        // Taken just before the walk, so the later comparison covers what the walk itself did.
        before = bank.db.fileBytes();
        try {
            walk();
        } catch (const QuestionDatabaseError& error) {
            return error.what();
        }
        return {};
    }
};

} // namespace

TEST_F(LockedTable, AnotherProgramsWriteLockStopsTheOpeningWithAClearError) {
    SqliteTestConnection other(bank.db.path());
    other.exec("BEGIN EXCLUSIVE");
    EXPECT_THAT(errorOf([&] { bank.form.Load(); }), HasSubstr("locked by another program"));
    other.exec("COMMIT");
    // The same form is used again, so the failed opening must not have left it in a state that
    // blocks a second try.
    bank.form.Load();
    EXPECT_TRUE(bank.form.IsLoaded());
}

namespace {

struct OtherProgramsLock {
    const char* name;
    const char* takenBy; // the other program's statements, holding a transaction open
};

void PrintTo(const OtherProgramsLock& lock, std::ostream* out) {
    *out << lock.name;
}

// LockedTable already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LockOfAnotherProgram : public LockedTable,
                             public testing::WithParamInterface<OtherProgramsLock> {};

} // namespace

// A writing program stops the walk at its start; a reading one stops the saving of the marks.
TEST_P(LockOfAnotherProgram, StopsAClearingWithAClearErrorAndChangesNothingUntilItEnds) {
    // Loaded before the lock is taken, so the error comes from the walk and not from the opening.
    bank.form.Load();
    SqliteTestConnection other(bank.db.path());
    other.exec(GetParam().takenBy);
    EXPECT_THAT(errorOf([&] { bank.questions.ClearUsedFlags(); }),
                HasSubstr("locked by another program"));
    // Ends the other transaction without a change of its own, so any difference in the bytes would
    // come from the game.
    other.exec("ROLLBACK");
    EXPECT_EQ(bank.db.fileBytes(), before);
    // Once the other program is done, the same window clears the marks.
    bank.questions.ClearUsedFlags();
    EXPECT_EQ(bank.db.usedMarks(), (std::vector<SqlValue>{0LL, 0LL, 0LL}));
}

// BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN takes no lock until the SELECT,
// whose shared lock then lasts until the transaction ends; others can still read, but a commit to
// the file has to wait for it.
INSTANTIATE_TEST_SUITE_P(Transactions, LockOfAnotherProgram,
                         testing::Values(OtherProgramsLock{"Writing", "BEGIN IMMEDIATE"},
                                         OtherProgramsLock{"Reading",
                                                           "BEGIN; SELECT count(*) FROM Sheet1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseLocks, ALockThatClearsWithinTheWaitIsWaitedFor) {
    QuestionDatabaseFixture db;
    db.create({Row(1, 1, 1)});
    // The wait of 10 seconds is far longer than the 150 milliseconds the lock is held, so a slow
    // machine does not make the test fail.
    frmDataAccess form(db.path(), std::chrono::seconds(10));
    ScriptedRandom random;
    QuestionsAccess questions(form, random);
    form.Load();
    SqliteTestConnection other(db.path());
    other.exec("BEGIN EXCLUSIVE");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        other.exec("COMMIT");
    });
    questions.ClearUsedFlags();
    // Joined before the marks are read and before the thread object is destroyed, since destroying
    // a running std::thread ends the program.
    release.join();
    EXPECT_EQ(db.usedMarks(), (std::vector<SqlValue>{0LL}));
}

namespace {

// One way of taking the file from its path. An empty result means there is no new name under which
// to look for the old file.
struct FileGone {
    const char* name;
    // Takes the file away from its name while the game has it open; gives where it went.
    std::function<std::optional<QString>(QuestionDatabaseFixture&)> make;
};

void PrintTo(const FileGone& gone, std::ostream* out) {
    *out << gone.name;
}

// On POSIX systems an open file lives on after its name is removed or changed, so a write could
// appear to work and yet never reach the file at the path.
const FileGone FilesGone[] = {
    {"Removed",
     [](QuestionDatabaseFixture& db) -> std::optional<QString> {
         EXPECT_TRUE(QFile::remove(db.path()));
         return std::nullopt;
     }},
    {"RenamedAway",
     [](QuestionDatabaseFixture& db) -> std::optional<QString> {
         const QString away = db.folder() + "/db1-old.mdb";
         EXPECT_TRUE(QFile::rename(db.path(), away));
         return away;
     }},
    {"ReplacedByACopy",
     [](QuestionDatabaseFixture& db) -> std::optional<QString> {
         // As `cp db1.mdb new.mdb; mv new.mdb db1.mdb` does.
         const QString copy = db.folder() + "/new.mdb";
         EXPECT_TRUE(QFile::copy(db.path(), copy));
         // Uses std::rename because QFile::rename refuses a target that exists, while this case
         // needs the copy to take the old file's place.
         EXPECT_EQ(std::rename(QFile::encodeName(copy), QFile::encodeName(db.path())), 0);
         return std::nullopt;
     }},
};

class FileGoneWhileRunning : public testing::TestWithParam<std::tuple<const char*, FileGone>> {};

} // namespace

TEST_P(FileGoneWhileRunning, IsToldAsMovedOrRemovedAndGetsNoMark) {
    const auto& [journalMode, gone] = GetParam();
    QuestionBank bank({Row(1, 1), Row(1, 2), Row(1, 4)});
    bank.db.setJournalMode(journalMode);
    // Read before the file is taken away, as the path may lead to nothing or to another file
    // afterwards.
    const std::vector<SqlValue> before = bank.db.usedMarks();
    bank.form.Load(); // the first new game opened it
    const std::optional<QString> wentTo = gone.make(bank.db);
    std::string message;
    try {
        bank.load(1, {0.0f, 0.0f, 0.0f});
    } catch (const QuestionDatabaseError& error) {
        message = error.what();
    }
    EXPECT_THAT(message, HasSubstr(QDir::toNativeSeparators(bank.db.path()).toStdString() +
                                   ": the used marks cannot be written: the file was moved or "
                                   "removed while the game was running"));
    // SQLite reports a moved database under its read-only result code, so a message built from
    // that code alone would mislead the player.
    EXPECT_THAT(message, testing::Not(HasSubstr("read-only")));
    // Closes the game's connection first, so the marks are read after anything it might still
    // write.
    bank.form.Unload();
    // The renamed file is checked under its new name and a replacement under the old one. After a
    // removal neither check applies, and the message is the whole test.
    if (wentTo) {
        EXPECT_EQ(QuestionDatabaseFixture::usedMarksIn(*wentTo), before);
    }
    if (QFileInfo::exists(bank.db.path())) {
        EXPECT_EQ(bank.db.usedMarks(), before);
    }
}

// Pairs both journal modes with the three cases, six runs in all, because the modes write
// differently: WAL puts commits in a separate log beside the database, DELETE changes the database
// itself.
INSTANTIATE_TEST_SUITE_P(Files, FileGoneWhileRunning,
                         testing::Combine(testing::Values("DELETE", "WAL"),
                                          testing::ValuesIn(FilesGone)),
                         [](const auto& info) {
                             // Joins mode and case into names such as WAL_Removed.
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });
