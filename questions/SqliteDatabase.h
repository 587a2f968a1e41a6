#pragma once

#include <QString>
#include <chrono>
#include <sqlite3.h>
#include <string>

class QuestionDatabaseError;

// One open connection to an existing SQLite question database. The file is checked before it
// is opened and never created; every fault is raised as a QuestionDatabaseError that names the
// file.
class SqliteDatabase {
public:
    SqliteDatabase(const QString& fileName, std::chrono::milliseconds busyTimeout);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    // The file as the messages name it: its absolute path.
    const QString& filePath() const { return filePath_; }

    // Runs a statement without parameters or results (BEGIN, COMMIT, ...).
    void execute(const char* sql, const char* doing);
    // Begins a write transaction, waiting for another program's lock up to the busy timeout.
    // Refuses a file that was moved or removed since it was opened: marks written there would
    // be lost.
    void beginWriting(const char* doing);
    // The error for a failed engine call, in words that say what to do about it.
    QuestionDatabaseError failure(int resultCode, const std::string& doing) const;
    // The same for a failed write, which says whether the file or its folder refused it.
    QuestionDatabaseError writeFailure(int resultCode, const std::string& doing) const;
    QuestionDatabaseError error(const std::string& fault) const;

private:
    void checkFileBeforeOpening() const;
    // The open file is no longer the one its name leads to (renamed, removed or replaced).
    bool hasMoved() const;
    QuestionDatabaseError movedError(const std::string& doing) const;

    QString filePath_;
    std::chrono::milliseconds busyTimeout_;
    sqlite3* db_ = nullptr;
};

// A prepared statement of a SqliteDatabase; steps raise the database's errors.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& database, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Advances to the next result row; false once the statement is done.
    bool step(const char* doing);
    // Runs a statement that writes to the file and returns no rows.
    void write(const char* doing);
    void reset();
    void bind(int parameter, sqlite3_int64 value);

    sqlite3_stmt* handle() const { return statement_; }

private:
    SqliteDatabase& database_;
    sqlite3_stmt* statement_ = nullptr;
};
