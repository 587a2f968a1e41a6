#pragma once

#include "SqliteDatabase.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

// The fields of "Sheet1" that controls can be bound to.
enum class BoundField { Question, Correct, Alt1, Alt2, Alt3, Difficulty, AgeGroup, Used };

// Raised by the move that is due to write the first mark of a walk when another program has
// changed the file since the walk began to read it: what the walk has read so far may be out
// of date, so the walk must start again from its first record. The write lock is held from
// then on, so the walk started again reads the file as it now stands and nothing else changes
// it until that walk ends.
class TableChangedDuringWalk : public std::exception {
public:
    const char* what() const noexcept override {
        return "table \"Sheet1\" was changed by another program during a walk";
    }
};

// The recordset of the data control over "Sheet1" in the table's stored (rowid) order. It has
// one current record, or none once a move has passed the last record. A changed Used value is
// written into its record when the recordset next moves.
// A walk (from its first move to the move past the last record) reads in one read transaction
// and takes no write lock while it only reads, so other programs may write meanwhile. When the
// first mark of a walk is due it takes the write lock, waiting for another program's lock up to
// the busy timeout, and keeps it to the end of the walk: the writes of one walk form one
// transaction, so the file holds all of a walk's marks or none of them. A walk steps over the
// short fields only; the texts of a record are read when a control asks for them.
class TableRecordset {
public:
    explicit TableRecordset(SqliteDatabase& database);

    void MoveLast();
    int32_t RecordCount();
    void MoveFirst();
    void MoveNext();

    // No record is current: before the first move and after a move past the last record.
    bool PastEnd() const { return current_ == nullptr; }

    // What the bound controls show of the current record. Text fields read as their stored
    // text (empty for NULL); Used reads as a check box over a yes/no field: 0 for a stored 0,
    // 1 for a stored 1 or -1 (how Access stores Yes), a number stored as text read as that
    // number, and 2 (greyed) for anything else, NULL included.
    QString FieldText(BoundField field);
    // The field's value when it is stored as an integer.
    std::optional<sqlite3_int64> FieldInteger(BoundField field);
    int16_t UsedValue();
    // Changes only the bound check box; the next move writes it into the record, as the
    // integer 0 or 1, unless the record already reads so (a stored -1 stays as it is).
    void setUsedValue(int16_t value);

private:
    enum class Transaction { None, Reading, Writing };

    // The statement and column that hold a field of the current record.
    std::pair<sqlite3_stmt*, int> columnOf(BoundField field);
    int16_t storedUsedValue();
    void leaveCurrentRecord();
    // Starts or continues the walk on the first row of statement (the walk or the last record).
    void landOnFirstRowOf(SqliteStatement& statement, const char* doing);
    void beginWalk();
    // Ends the walk's read and takes the write lock for it, on the record `rowid`.
    void beginWriting(sqlite3_int64 rowid);
    sqlite3_int64 dataVersion();
    void endWalkIfPastEnd();
    void dropCurrentRecord();
    void abandonWalk();
    template <typename Step> void guarded(Step&& step);
    template <typename Land> void move(Land&& landOnRecord);

    SqliteDatabase& database_;
    SqliteStatement walk_;
    SqliteStatement last_;
    SqliteStatement count_;
    SqliteStatement writeUsed_;
    SqliteStatement texts_;
    SqliteStatement version_;
    sqlite3_stmt* current_ = nullptr;
    bool textsRead_ = false;
    std::optional<int16_t> editedUsed_;
    Transaction transaction_ = Transaction::None;
    // The file's data version when the walk began to read: another program's commit since
    // changes it.
    sqlite3_int64 walkVersion_ = 0;
};

// The data control datQuestions: the open question database and its recordset over "Sheet1".
// Opening checks the file, the table and its eight fields.
class DataControl {
public:
    DataControl(const QString& databaseName, std::chrono::milliseconds busyTimeout);

    TableRecordset& Recordset() { return recordset_; }
    // The database file, as an absolute path.
    const QString& DatabaseName() const { return database_.filePath(); }

private:
    SqliteDatabase database_;
    TableRecordset recordset_;
};
