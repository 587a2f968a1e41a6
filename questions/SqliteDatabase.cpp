/*
 * Opens an existing SQLite file, runs statements on it and turns failed engine calls into errors
 * that tell the user what to do. The constructor checks the file's first bytes before SQLite sees
 * it, so common mistakes get their own message. Reads report through failure(), while writes go
 * through writeFailure(), which first looks for a moved file or missing write permission. A
 * SqliteStatement borrows the connection of its SqliteDatabase and must be destroyed before it.
 */
#include "SqliteDatabase.h"

#include "QuestionDatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <unistd.h>

namespace {

const char* const MakeOneHint =
    "Quorvex reads an SQLite 3 database named db1.mdb with a table \"Sheet1\"; make one with "
    "\"sqlite3 db1.mdb < resources/sample-questions.sql\" (see \"The question database\" in the "
    "README)";

bool writable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff gives 5, SQLITE_BUSY. Without the mask such variants would miss these comparisons.
bool isBusy(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLITE_CANTOPEN belongs here because SQLite can return it when it cannot create the journal file
// next to the database.
bool isWriteRefused(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString& fileName, std::chrono::milliseconds busyTimeout)
    : filePath_(QFileInfo(fileName).absoluteFilePath()), busyTimeout_(busyTimeout) {
    checkFileBeforeOpening();
    // Read-write for shared use, and never SQLITE_OPEN_CREATE: a missing file stays missing.
    // The connection is used from one thread only, so it needs no mutex of its own.
    const int opened = sqlite3_open_v2(QFile::encodeName(filePath_).constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // The error is built before the close because its text comes from the connection. SQLite
        // usually hands out a handle even when opening fails, and the destructor does not run
        // after a throwing constructor, so it is closed here.
        const auto fault = failure(opened, "opening it");
        sqlite3_close(db_);
        throw fault;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
}

SqliteDatabase::~SqliteDatabase() {
    // Closing rolls back a transaction left open by a walk that did not reach its end.
    sqlite3_close(db_);
}

void SqliteDatabase::checkFileBeforeOpening() const {
    const QFileInfo info(filePath_);
    if (!info.exists())
        throw error(std::string("file not found. ") + MakeOneHint);
    if (!info.isFile())
        throw error(std::string("not a file. ") + MakeOneHint);
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly))
        throw error("the file cannot be read: " + file.errorString().toStdString());
    const QByteArray head = file.read(100);
    // An Access (Jet 3/4 or ACE) file names its engine at offset 4.
    const QByteArray engine = head.mid(4, 15);
    // Tested before the general signature check, which would also reject these files but without
    // the advice on exporting the table.
    if (engine == "Standard Jet DB" || engine == "Standard ACE DB")
        throw error(std::string("this is a Microsoft Access database, which Quorvex does not "
                                "read. ") +
                    MakeOneHint +
                    "; the fields are listed there, so an Access table can be "
                    "exported as CSV and imported with sqlite3's .import");
    // SQLite itself accepts a zero-length file as a new, empty database, so it has to be refused
    // here.
    if (head.isEmpty())
        throw error(std::string("the file is empty, not an SQLite 3 database. ") + MakeOneHint);
    // The length of 16 includes the zero byte that ends the signature; without it the array would
    // stop at the text.
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw error(std::string("not an SQLite 3 database. ") + MakeOneHint);
}

void SqliteDatabase::execute(const char* sql, const char* doing) {
    const int result = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        throw writeFailure(result, doing);
}

void SqliteDatabase::beginWriting(const char* doing) {
    // IMMEDIATE takes the write lock now instead of at the first write, so waiting for another
    // program happens here.
    execute("BEGIN IMMEDIATE", doing);
    if (hasMoved()) {
        // Releases the lock just taken and leaves the connection outside a transaction, so a later
        // BEGIN can succeed.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw movedError(doing);
    }
}

bool SqliteDatabase::hasMoved() const {
    int moved = 0;
    // If the file system layer does not support this query, the call fails and the file counts as
    // not moved.
    return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

QuestionDatabaseError SqliteDatabase::failure(int resultCode, const std::string& doing) const {
    if (isBusy(resultCode))
        return error("locked by another program, and the lock did not clear within " +
                     std::to_string(busyTimeout_.count()) + " ms (while " + doing +
                     "); close the other program and try again");
    if ((resultCode & 0xff) == SQLITE_NOTADB)
        return error(std::string("not an SQLite 3 database. ") + MakeOneHint);
    // Without a connection there is no stored message, so the general text for the code is used.
    const char* message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(resultCode);
    return error(std::string(message) + " (while " + doing + ")");
}

QuestionDatabaseError SqliteDatabase::writeFailure(int resultCode, const std::string& doing) const {
    // This comes first because the permission tests below go by path: for a removed file they
    // would fail and wrongly report it as read-only.
    if (hasMoved())
        return movedError(doing);
    if (isWriteRefused(resultCode)) {
        if (!writable(filePath_))
            return error("the used marks cannot be written: the file is read-only (while " + doing +
                         "); nothing was changed");
        const QString folder = QFileInfo(filePath_).absolutePath();
        if (!writable(folder))
            return error("the used marks cannot be written: the folder " +
                         QDir::toNativeSeparators(folder).toStdString() +
                         " is not writable, and SQLite keeps its journal file there while it "
                         "writes (while " +
                         doing + "); nothing was changed");
    }
    return failure(resultCode, doing);
}

QuestionDatabaseError SqliteDatabase::movedError(const std::string& doing) const {
    return error("the used marks cannot be written: the file was moved or removed while the game "
                 "was running (while " +
                 doing + "); nothing was changed");
}

QuestionDatabaseError SqliteDatabase::error(const std::string& fault) const {
    return QuestionDatabaseError("question database " +
                                 QDir::toNativeSeparators(filePath_).toStdString() + ": " + fault);
}

SqliteStatement::SqliteStatement(SqliteDatabase& database, const char* sql) : database_(database) {
    const int prepared = sqlite3_prepare_v3(database_.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT,
                                            &statement_, nullptr);
    // A failed prepare leaves statement_ null, so throwing here leaks nothing although the
    // destructor will not run.
    if (prepared != SQLITE_OK)
        throw database_.failure(prepared, "reading the question table");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

bool SqliteStatement::step(const char* doing) {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Resetting ends the failed run and releases its locks, so the statement can be used again
    // after the error.
    sqlite3_reset(statement_);
    throw database_.failure(result, doing);
}

void SqliteStatement::write(const char* doing) {
    const int result = sqlite3_step(statement_);
    // The result is already saved, so the reset can come before the check and leaves the statement
    // ready for new bindings either way.
    sqlite3_reset(statement_);
    if (result != SQLITE_DONE)
        throw database_.writeFailure(result, doing);
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
}

void SqliteStatement::bind(int parameter, sqlite3_int64 value) {
    // Parameters count from 1. SQLite takes a binding only before the first step or after a reset,
    // and a reset keeps earlier bindings.
    sqlite3_bind_int64(statement_, parameter, value);
}
