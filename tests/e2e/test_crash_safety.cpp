/*
 * Kills the game in the middle of a large database write and checks that SQLite's rollback journal
 * leaves the file whole. The order matters: the journal must be seen before the kill, the process
 * must be gone before the file is examined, and the journal must be looked for again before a
 * connection recovers the file.
 */
#include "GameSession.h"
#include "QuestionTables.h"

#include <QFileInfo>
#include <csignal>
#include <sys/wait.h>

using CrashSafety = GameSession;

TEST_F(CrashSafety, SigkillDuringTheClearingOf100000MarksLeavesAnIntactFileWithAllOrNoneCleared) {
    StartServer(Server::Plain);
    db.create({});
    // Makes 100000 questions (n from 0 to 99999), every one marked used, so that the clearing
    // lasts long enough to be interrupted.
    db.exec("INSERT INTO Sheet1 (Question, Correct, Alt1, Alt2, Alt3, Difficulty, AgeGroup, Used) "
            "SELECT 'Q' || n, 'C' || n, 'W', 'W', 'W', 1 + n % 5, 1 + n % 3, 1 "
            "FROM (WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c "
            "WHERE n < 99999) SELECT n FROM c)");
    StartGame();

    // The clearing writes its marks in one transaction, with the journal beside the file
    // until it commits: the kill lands while the journal is there.
    const QString journal = db.path() + "-journal";
    Key("shift+r");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls without sleeping, as the journal may exist only briefly.
    while (!QFileInfo::exists(journal) && std::chrono::steady_clock::now() < deadline) {
    }
    ASSERT_TRUE(QFileInfo::exists(journal)) << "the clearing never began writing";
    Signal(SIGKILL);
    const auto status = WaitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << "wait status " << *status;
    // Looked up before the first query, whose recovery removes the journal.
    const bool killedMidWalk = QFileInfo::exists(journal);

    SqliteTestConnection after(db.path()); // rolls back what the journal holds
    EXPECT_EQ(after.query("PRAGMA integrity_check"),
              (std::vector<std::vector<SqlValue>>{{std::string("ok")}}));
    // One group means that all marks agree: 40000 cleared and 60000 kept would give two rows. If
    // the commit finished before the kill, all cleared is accepted too.
    const auto counts = after.query("SELECT Used, count(*) FROM Sheet1 GROUP BY Used");
    ASSERT_EQ(counts.size(), 1u) << "some marks were cleared and some not";
    EXPECT_EQ(counts[0][1], SqlValue(100000LL));
    if (killedMidWalk) {
        EXPECT_EQ(counts[0][0], SqlValue(1LL)) << "an unfinished clearing must leave every mark";
    }
    RecordProperty("KilledMidWalk", killedMidWalk ? "yes" : "no");
}
