/*
 * Writes a question table to an SQLite file and reads its Used column back, each over a connection
 * opened for that one call. WriteQuestionTable prepares a single INSERT and runs it for each row
 * inside one transaction, with Bind choosing the SQLite type of every value. Check turns SQLite
 * error codes into exceptions that carry the connection's message.
 */
#include "QuestionTable.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {

void Check(int rc, sqlite3* db) {
    // SQLITE_DONE and SQLITE_ROW are the normal results of sqlite3_step, so they pass as well as
    // SQLITE_OK.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Values other than null, int and double go in as text. SQLITE_TRANSIENT makes SQLite copy the
// bytes, since the temporary UTF-8 array is gone after the statement.
void Bind(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (value.isNull())
        sqlite3_bind_null(statement, index);
    else if (value.typeId() == QMetaType::Int)
        sqlite3_bind_int(statement, index, value.toInt());
    else if (value.typeId() == QMetaType::Double)
        sqlite3_bind_double(statement, index, value.toDouble());
    else
        sqlite3_bind_text(statement, index, value.toString().toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
}

} // namespace

void WriteQuestionTable(const QString& path, const std::vector<QuestionRow>& rows) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.toUtf8().constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
          db);
    // CREATE TABLE fails when Sheet1 already exists, so a second write to the same file throws.
    Check(sqlite3_exec(db,
                       "CREATE TABLE Sheet1 (Question TEXT, Correct TEXT, Alt1 TEXT, Alt2 TEXT, "
                       "Alt3 TEXT, Difficulty INTEGER, AgeGroup REAL, Used INTEGER);"
                       "BEGIN;",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO Sheet1 VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert,
                             nullptr),
          db);
    for (const QuestionRow& row : rows) {
        // The INSERT names no columns, so this order must match the CREATE TABLE above.
        const QVariant values[] = {row.Question, row.Correct,    row.Alt1,     row.Alt2,
                                   row.Alt3,     row.Difficulty, row.AgeGroup, row.Used};
        // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
        for (int i = 0; i < 8; ++i)
            Bind(insert, i + 1, values[i]);
        Check(sqlite3_step(insert), db);
        // A stepped statement must be reset before it takes new bindings.
        sqlite3_reset(insert);
    }
    // Finalized before the close, because sqlite3_close refuses a connection with open statements.
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

std::vector<int> ReadUsedMarks(const QString& path) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    sqlite3_stmt* select = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT Used FROM Sheet1 ORDER BY rowid", -1, &select, nullptr),
          db);
    std::vector<int> marks;
    while (sqlite3_step(select) == SQLITE_ROW)
        marks.push_back(
            sqlite3_column_type(select, 0) == SQLITE_NULL ? -1 : sqlite3_column_int(select, 0));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return marks;
}
