#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A value of an SQLite field as a test stores it: NULL, integer, real or text.
using SqlValue = std::variant<std::nullptr_t, long long, double, std::string>;

// A connection of the test's own to a database file, for building fixtures, reading them back
// and holding locks as another program would.
class SqliteTestConnection {
public:
    explicit SqliteTestConnection(const QString& path, bool create = false) {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK)
            fail("open");
    }
    ~SqliteTestConnection() { sqlite3_close(db_); }
    SqliteTestConnection(const SqliteTestConnection&) = delete;
    SqliteTestConnection& operator=(const SqliteTestConnection&) = delete;

    void exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }

    // How long a statement waits for the game's lock before it fails; at first not at all.
    void waitForLocks(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

    // Runs sql with the given parameters and returns every row's values.
    std::vector<std::vector<SqlValue>> query(const std::string& sql,
                                             const std::vector<SqlValue>& parameters = {}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            fail(sql);
        for (std::size_t i = 0; i < parameters.size(); ++i)
            bind(statement, static_cast<int>(i + 1), parameters[i]);
        std::vector<std::vector<SqlValue>> rows;
        int result = SQLITE_OK;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<SqlValue> row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row.push_back(valueOf(statement, column));
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE)
            fail(sql);
        return rows;
    }

private:
    static void bind(sqlite3_stmt* statement, int parameter, const SqlValue& value) {
        if (const auto* integer = std::get_if<long long>(&value))
            sqlite3_bind_int64(statement, parameter, *integer);
        else if (const auto* real = std::get_if<double>(&value))
            sqlite3_bind_double(statement, parameter, *real);
        else if (const auto* text = std::get_if<std::string>(&value))
            sqlite3_bind_text(statement, parameter, text->c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(statement, parameter);
    }
    static SqlValue valueOf(sqlite3_stmt* statement, int column) {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<long long>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_NULL:
            return nullptr;
        default:
            return std::string(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        }
    }
    [[noreturn]] void fail(const std::string& doing) {
        throw std::runtime_error("test database: " + doing + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
};

// One question of a fixture table. Its texts name its position p in rowid order: Question
// "Q<p>", Correct "C<p>", Alt1 to Alt3 "W<p>.1" to "W<p>.3".
struct QuestionRow {
    SqlValue AgeGroup;
    SqlValue Difficulty;
    SqlValue Used = 0LL;
};

inline const char* const QuestionTableSchema =
    "CREATE TABLE Sheet1 (Question TEXT, Correct TEXT, Alt1 TEXT, Alt2 TEXT, Alt3 TEXT, "
    "Difficulty INTEGER, AgeGroup INTEGER, Used INTEGER)";

// A question database db1.mdb in a fresh temporary folder of its own.
class QuestionDatabaseFixture {
public:
    QuestionDatabaseFixture() {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
    }

    QString folder() const { return dir_.path(); }
    QString path() const { return dir_.filePath(QStringLiteral("db1.mdb")); }

    // Writes db1.mdb with table Sheet1 holding the rows, in this rowid order.
    void create(const std::vector<QuestionRow>& rows,
                const std::string& schema = QuestionTableSchema) {
        SqliteTestConnection db(path(), true);
        db.exec(schema);
        db.exec("BEGIN");
        for (std::size_t p = 0; p < rows.size(); ++p) {
            const std::string n = std::to_string(p);
            db.query("INSERT INTO Sheet1 (Question, Correct, Alt1, Alt2, Alt3, Difficulty, "
                     "AgeGroup, Used) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     {"Q" + n, "C" + n, "W" + n + ".1", "W" + n + ".2", "W" + n + ".3",
                      rows[p].Difficulty, rows[p].AgeGroup, rows[p].Used});
        }
        db.exec("COMMIT");
    }

    // Writes db1.mdb as sqlite3's .import makes it from `csv` when the table does not exist yet:
    // the heading line names the fields, and every field holds text.
    void importCsv(const QByteArray& csv) {
        const QString csvPath = dir_.filePath(QStringLiteral("questions.csv"));
        QFile file(csvPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
            throw std::runtime_error("cannot write " + csvPath.toStdString());
        file.close();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {path(), QStringLiteral(".import --csv \"%1\" Sheet1").arg(csvPath)});
        if (!sqlite.waitForFinished() || sqlite.exitStatus() != QProcess::NormalExit ||
            sqlite.exitCode() != 0)
            throw std::runtime_error("sqlite3 .import failed: " +
                                     sqlite.readAllStandardError().toStdString());
    }

    // Sets the file's journal mode ("DELETE", "WAL"), which stays with the file.
    void setJournalMode(const std::string& mode) const {
        SqliteTestConnection db(path());
        const auto taken = db.query("PRAGMA journal_mode = " + mode);
        const std::string wanted = QString::fromStdString(mode).toLower().toStdString();
        if (taken != std::vector<std::vector<SqlValue>>{{wanted}})
            throw std::runtime_error("journal mode " + mode + " not taken");
    }

    // The stored Used value of every record, in rowid order.
    std::vector<SqlValue> usedMarks() const { return usedMarksIn(path()); }
    // The same of the question database at `file`.
    static std::vector<SqlValue> usedMarksIn(const QString& file) {
        SqliteTestConnection db(file);
        std::vector<SqlValue> marks;
        for (auto& row : db.query("SELECT Used FROM Sheet1 ORDER BY rowid"))
            marks.push_back(row[0]);
        return marks;
    }

    void exec(const std::string& sql) const {
        SqliteTestConnection db(path());
        db.exec(sql);
    }

    QByteArray fileBytes() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

// A record of level `level` with Difficulty `difficulty` and the given Used mark.
inline QuestionRow Row(long long level, long long difficulty, long long used = 0) {
    return {level, difficulty, used};
}
