// Times LoadQuestions and ClearUsedFlags on a question table of 100,000 records against the
// sqlite3 command-line tool doing the equivalent statements on a copy of the same file, and
// prints both times and their ratio. The goal is a ratio of at most 2.
//
// questions_bench [repetitions]   (the median of the repetitions is reported)
#include "QuestionsAccess.h"
#include "RandomSource.h"
#include "frmDataAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int Records = 100000;
// Inclusive, so positions 0 to 500 give 501 records of level 1.
constexpr int LastEligiblePosition = 500;

// Accepts both success codes, since opening, preparing and executing return SQLITE_OK while
// stepping an insert to its end returns SQLITE_DONE. Other results throw, with the connection's
// last message after the name of the step.
void check(int result, sqlite3* db, const char* doing) {
    if (result != SQLITE_OK && result != SQLITE_DONE)
        throw std::runtime_error(std::string(doing) + ": " + sqlite3_errmsg(db));
}

// Level 1 at positions 0 to 500 with every Difficulty, levels 2 and 3 after them; every
// hundredth record carries a used mark, so that a clearing has marks to clear.
void makeTable(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &db), db, "create");
    // The BEGIN at the end leaves a transaction open until the COMMIT below. Without it each of
    // the 100,000 inserts would be a transaction of its own, and building the table would be far
    // slower.
    check(sqlite3_exec(db,
                       "CREATE TABLE Sheet1 (Question TEXT, Correct TEXT, Alt1 TEXT, Alt2 TEXT, "
                       "Alt3 TEXT, Difficulty INTEGER, AgeGroup INTEGER, Used INTEGER NOT NULL "
                       "DEFAULT 0); BEGIN",
                       nullptr, nullptr, nullptr),
          db, "schema");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO Sheet1 VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert,
                             nullptr),
          db, "prepare");
    for (int p = 0; p < Records; ++p) {
        const std::string n = std::to_string(p);
        const std::string texts[] = {"Question " + n +
                                         ": which of the four answers below is the right one here?",
                                     "Right answer " + n, "First wrong answer " + n,
                                     "Second wrong answer " + n, "Third wrong answer " + n};
        // SQLite numbers parameters from 1, hence field + 1. SQLITE_TRANSIENT makes it copy the
        // text, so the bindings don't depend on the lifetime of texts.
        for (int field = 0; field < 5; ++field)
            sqlite3_bind_text(insert, field + 1, texts[field].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 6, 1 + p % 5);
        // Position 500 gets level 1, 501 gets 2 + 1 = 3 and 502 gets 2, so the two higher levels
        // alternate.
        sqlite3_bind_int(insert, 7, p <= LastEligiblePosition ? 1 : 2 + p % 2);
        sqlite3_bind_int(insert, 8, p % 100 == 0 ? 1 : 0);
        check(sqlite3_step(insert), db, "insert");
        // A stepped statement must be reset before it takes new bindings. The old ones survive the
        // reset, but all eight are bound again in the next pass.
        sqlite3_reset(insert);
    }
    // Must come before the close, which sqlite3_close refuses while a statement is still open.
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

void restore(const QString& pristine, const QString& target) {
    // QFile::copy doesn't overwrite, so the last round's file has to go first. In the first round
    // there is nothing to remove.
    QFile::remove(target);
    if (!QFile::copy(pristine, target))
        throw std::runtime_error("cannot copy the table to " + target.toStdString());
}

// Sorts its own copy and needs at least one value. An even count gives the upper of the two middle
// values: of 1, 2, 3, 4 it returns 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The statement time that the sqlite3 tool reports itself with .timer, in milliseconds.
double cliMilliseconds(const QString& file, const QString& statement) {
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), {file});
    if (!cli.waitForStarted())
        throw std::runtime_error("the sqlite3 command-line tool is not installed");
    // The rows are thrown away, while the timing line is expected on standard output, where it is
    // read below.
    cli.write(".timer on\n.output /dev/null\n" + statement.toUtf8() + "\n");
    // The end of input makes the tool quit; the wait that follows has no time limit and depends on
    // it.
    cli.closeWriteChannel();
    cli.waitForFinished(-1);
    const QString report = QString::fromUtf8(cli.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(report);
    if (!match.hasMatch())
        throw std::runtime_error("no timing from sqlite3: " + report.toStdString() +
                                 cli.readAllStandardError().toStdString());
    // The tool reports seconds: "real 0.125" becomes 125 ms.
    return match.captured(1).toDouble() * 1000.0;
}

void report(const char* what, double ours, const char* statement, double cli) {
    std::printf("%-16s %9.2f ms   sqlite3 %-40s %9.2f ms   ratio %5.2f\n", what, ours, statement,
                cli, ours / cli);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that isn't a number reads as 0 and is raised to 1, so the medians have a value to work
    // on.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir dir;
    const QString pristine = dir.filePath(QStringLiteral("pristine.mdb"));
    const QString ours = dir.filePath(QStringLiteral("db1.mdb"));
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    makeTable(pristine);

    std::vector<double> load, clear, select, update;
    ClockRandomSource random;
    for (int i = 0; i < repetitions; ++i) {
        // Each round starts from the marked table, because a clearing uses up the marks it is
        // timed on.
        restore(pristine, ours);
        {
            // The inner block destroys both objects before the next round replaces the file they
            // work on.
            frmDataAccess form(ours);
            QuestionsAccess questions(form, random);
            questions.CurrentLevel = 1;
            // Kept outside the timed calls, so its cost is not in either figure.
            form.Load();
            load.push_back(millisecondsOf([&] { questions.LoadQuestions(); }));
            clear.push_back(millisecondsOf([&] { questions.ClearUsedFlags(); }));
        }
        // The tool gets a fresh copy too, so its UPDATE finds the same 1,000 marks.
        restore(pristine, copy);
        select.push_back(cliMilliseconds(copy, QStringLiteral("SELECT * FROM Sheet1;")));
        update.push_back(
            cliMilliseconds(copy, QStringLiteral("UPDATE Sheet1 SET Used=0 WHERE Used=1;")));
    }
    std::printf("%d records, median of %d runs\n", Records, repetitions);
    report("LoadQuestions", median(load), "SELECT * FROM Sheet1", median(select));
    report("ClearUsedFlags", median(clear), "UPDATE Sheet1 SET Used=0 WHERE Used=1",
           median(update));
    return 0;
}
