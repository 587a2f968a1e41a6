/*
 * Builds the sample question bank afresh for each fixture test by running its SQL, then checks the
 * data by direct queries and by loading a game for each level through QuestionsAccess. The last
 * test leaves that fixture aside and runs the shell script that makes the database, twice on one
 * path.
 */
#include "QuestionBank.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString SampleSql = QStringLiteral(QUORVEX_SOURCE_DIR "/resources/sample-questions.sql");

// The sample question bank, built by running its SQL through the engine.
struct SampleBank : testing::Test {
    SampleBank() {
        QFile sql(SampleSql);
        // A throw, because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        if (!sql.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + SampleSql.toStdString());
        SqliteTestConnection(db.path(), true).exec(sql.readAll().toStdString());
    }
    std::vector<std::vector<SqlValue>> query(const std::string& sql) {
        // A new connection per call sees what is committed at that moment, including the marks a
        // load has just written.
        return SqliteTestConnection(db.path()).query(sql);
    }
    QuestionDatabaseFixture db;
};

long long integer(const SqlValue& value) {
    // std::get throws on a value of another type, so a sum over no rows, which SQLite gives as
    // NULL, fails the test too.
    return std::get<long long>(value);
}

} // namespace

TEST_F(SampleBank, EveryLevelHasEnoughQuestionsInEveryBandForSeveralGames) {
    for (long long level = 1; level <= 3; ++level) {
        // A comparison yields 1 or 0 in SQLite, so each sum counts the questions of one band. A
        // load uses up one question per band, so 8 in band 1 last for eight loads of the level
        // before a clearing is needed.
        const auto bands = query("SELECT sum(Difficulty = 1), sum(Difficulty IN (2, 3)), "
                                 "sum(Difficulty IN (4, 5)) FROM Sheet1 WHERE AgeGroup = " +
                                 std::to_string(level));
        EXPECT_GE(integer(bands[0][0]), 8) << "level " << level << ", band 1";
        EXPECT_GE(integer(bands[0][1]), 12) << "level " << level << ", band 2";
        EXPECT_GE(integer(bands[0][2]), 10) << "level " << level << ", band 3";
        // The band totals alone would pass with twelve questions of Difficulty 2 and none of 3.
        for (long long difficulty = 1; difficulty <= 5; ++difficulty)
            EXPECT_GE(integer(query(
                          "SELECT count(*) FROM Sheet1 WHERE AgeGroup = " + std::to_string(level) +
                          " AND Difficulty = " + std::to_string(difficulty))[0][0]),
                      1)
                << "level " << level << ", Difficulty " << difficulty;
    }
}

TEST_F(SampleBank, HoldsAtLeast90UnusedQuestionsOfTheThreeLevelsOnly) {
    const auto summary = query("SELECT count(*), sum(Used <> 0), sum(AgeGroup NOT IN (1, 2, 3)), "
                               "sum(Difficulty NOT BETWEEN 1 AND 5) FROM Sheet1");
    EXPECT_GE(integer(summary[0][0]), 90);
    EXPECT_EQ(integer(summary[0][1]), 0);
    EXPECT_EQ(integer(summary[0][2]), 0);
    EXPECT_EQ(integer(summary[0][3]), 0);
}

TEST_F(SampleBank, ShowsTheCaretMarkupALongQuestionAndALongFirstWord) {
    const auto texts = query("SELECT Question || ' ' || Correct || ' ' || Alt1 || ' ' || Alt2 || "
                             "' ' || Alt3 FROM Sheet1");
    std::string all;
    for (const auto& row : texts)
        all += std::get<std::string>(row[0]) + "\n";
    EXPECT_NE(all.find("x^p2"), std::string::npos);
    EXPECT_NE(all.find("H^b2O"), std::string::npos);
    EXPECT_NE(all.find("^sp"), std::string::npos);
    EXPECT_GE(integer(query("SELECT max(length(Question)) FROM Sheet1")[0][0]), 200);
    bool longFirstWord = false;
    for (const auto& row : query("SELECT Correct FROM Sheet1")) {
        const QString answer = QString::fromStdString(std::get<std::string>(row[0]));
        longFirstWord |= answer.section(QLatin1Char(' '), 0, 0).size() >= 16;
    }
    EXPECT_TRUE(longFirstWord);
}

TEST_F(SampleBank, ALoadForEachLevelPicksOneQuestionOfThatLevelFromEachBand) {
    frmDataAccess form(db.path());
    ScriptedRandom random;
    std::ostringstream warnings;
    QuestionsAccess questions(form, random, warnings);
    const auto levelOf = query("SELECT AgeGroup FROM Sheet1 ORDER BY rowid");
    for (int16_t level = 1; level <= 3; ++level) {
        // The rank is 1 + int(count * 0.5), so a band of 8 gives its fifth question.
        random.script({0.5f, 0.5f, 0.5f});
        questions.CurrentLevel = level;
        questions.LoadQuestions();
        for (int band = 0; band < 3; ++band) {
            const int16_t pick = questions.GamePicks[band];
            EXPECT_EQ(integer(levelOf[pick][0]), level);
            const int16_t difficulty = questions.QuestionDiff[pick];
            EXPECT_EQ(band, difficulty == 1 ? 0 : difficulty <= 3 ? 1 : 2);
            EXPECT_FALSE(questions.QuestionText[pick].isEmpty());
        }
    }
    // Three levels with three picks each, and no clearing between them, since the bank starts with
    // no mark set.
    EXPECT_EQ(integer(query("SELECT count(*) FROM Sheet1 WHERE Used = 1")[0][0]), 9);
    EXPECT_EQ(warnings.str(), "");
}

TEST(SampleDatabaseTool, MakesTheDatabaseOnceAndNeverOverwritesIt) {
    QuestionDatabaseFixture db;
    const auto run = [&] {
        QProcess tool;
        tool.start(QStringLiteral("bash"),
                   {QStringLiteral(QUORVEX_SOURCE_DIR "/tools/make-sample-db.sh"), db.path()});
        // -1 waits without a time limit; the exit code means nothing until the process has ended.
        tool.waitForFinished(-1);
        return tool.exitCode();
    };
    ASSERT_EQ(run(), 0);
    // This change tells the file the first run made from one made anew.
    db.exec("UPDATE Sheet1 SET Used = 1 WHERE rowid = 1");
    EXPECT_NE(run(), 0) << "a second run must refuse";
    EXPECT_EQ(std::get<long long>(db.usedMarks()[0]), 1) << "the used marks must survive";
}
