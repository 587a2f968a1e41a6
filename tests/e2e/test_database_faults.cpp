/*
 * Runs the game once for each entry of a table of missing, broken or blocked question databases
 * and checks that it names the fault, ends with status 1 and gives the screen back. An entry's
 * function builds the file before the game starts; its flags then take away write permission or
 * hold a lock from a second connection. The file's existence and bytes are recorded before the
 * start and compared after the exit.
 */
#include "GameSession.h"
#include "QuestionTables.h"
#include "ScreenReading.h"
#include "WithoutRootPower.h"

#include <QFileInfo>
#include <functional>
#include <gmock/gmock.h>
#include <sys/wait.h>

using testing::HasSubstr;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

enum class Shown { AtNewGame, AfterTheLevelChoice };

struct Fault {
    const char* name;
    std::function<void(QuestionDatabaseFixture&)> make;
    const char* says;
    Shown shown = Shown::AtNewGame;
    bool readOnly = false;   // the file is not writable for the game's user
    bool lockedLong = false; // another program holds an exclusive lock throughout
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

void bank(QuestionDatabaseFixture& db) {
    writeQuestions(db, juniorHighBank());
}

const Fault Faults[] = {
    {"NoDatabase", [](QuestionDatabaseFixture&) {}, "file not found"},
    {"EmptyFile", [](QuestionDatabaseFixture& db) { writeFile(db.path(), {}); },
     "the file is empty"},
    {"TextFile",
     [](QuestionDatabaseFixture& db) { writeFile(db.path(), "Question,Correct\nWhy?,Because\n"); },
     "not an SQLite 3 database"},
    {"AccessFile",
     [](QuestionDatabaseFixture& db) {
         // The length is given because the text begins with a zero byte, at which a plain C string
         // would end: 4 bytes and 15 letters and spaces make 19. Zeros then fill the file up to
         // 4096 bytes.
         QByteArray head("\x00\x01\x00\x00Standard Jet DB", 19);
         writeFile(db.path(), head + QByteArray(4096 - head.size(), '\0'));
     },
     "this is a Microsoft Access database"},
    {"NoTableSheet1",
     [](QuestionDatabaseFixture& db) {
         db.create({}, "CREATE TABLE Questions (Question, Correct, Alt1, Alt2, Alt3, Difficulty, "
                       "AgeGroup, Used)");
     },
     "no table \"Sheet1\""},
    {"MissingField",
     [](QuestionDatabaseFixture& db) {
         db.create({}, "CREATE TABLE Sheet1 (Question, Correct, Alt1, Alt2, Alt3, Difficulty, "
                       "AgeGroup)");
     },
     "\"Used\""},
    {"ReadOnlyFile", bank, "the file is read-only", Shown::AfterTheLevelChoice, true},
    {"LockedLongerThanTheWait", bank, "locked by another program", Shown::AtNewGame, false, true},
};

class DatabaseFault : public GameSession, public testing::WithParamInterface<Fault> {};

} // namespace

TEST_P(DatabaseFault, IsToldClearlyTheGameEndsWithStatusOneAndGivesTheScreenBack) {
    const Fault& fault = GetParam();
    StartServer(Server::ModeChanging);
    fault.make(db);
    const bool existed = QFileInfo::exists(db.path());
    const QByteArray before = db.fileBytes();
    std::optional<uid_t> user;
    if (fault.readOnly) {
        // The folder stays writable, so the file's own permission is all that stands in the way.
        WithoutRootPower::setWritable(db.folder(), true);
        WithoutRootPower::setWritable(db.path(), false);
        if (WithoutRootPower::asRoot())
            user = WithoutRootPower::Nobody; // root writes through any permission
    }
    std::optional<SqliteTestConnection> otherProgram;
    if (fault.lockedLong) {
        otherProgram.emplace(db.path());
        otherProgram->exec("BEGIN EXCLUSIVE");
    }
    StartGame(user);

    Key("F12");
    // A read-only file can still be read, so the level dialog comes first and the fault shows
    // after the choice; the other faults show at F12 itself.
    if (fault.shown == Shown::AfterTheLevelChoice)
        ChooseLevel(2);
    DismissMessageBox();
    const auto status = WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
    const std::string output = Output();
    EXPECT_THAT(output, HasSubstr("quorvex: question database " + db.path().toStdString() + ": "));
    EXPECT_THAT(output, HasSubstr(fault.says));
    ExpectScreenGivenBack();

    // The lock is held until the game has ended and goes before the file is compared.
    otherProgram.reset();
    EXPECT_EQ(QFileInfo::exists(db.path()), existed) << "the database must never be created";
    EXPECT_EQ(db.fileBytes(), before) << "the file changed";
    EXPECT_FALSE(QFileInfo::exists(db.path() + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(Files, DatabaseFault, testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.name); });
