#pragma once

#include "SqliteDatabase.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

// The fields of "Sheet1" that controls can be bound to.
enum class BoundField { Question, Correct, Alt1, Alt2, Alt3, Difficulty, AgeGroup, Used };

// The recordset of the data control over "Sheet1" in the table's stored (rowid) order. It has
// one current record, or none once a move has passed the last record. A changed Used value is
// written into its record when the recordset next moves. The writes of one walk form one
// transaction: it begins with the walk's first move and commits when a move passes the last
// record, so the file holds all of a walk's marks or none of them. A walk steps over the short
// fields only; the texts of a record are read when a control asks for them.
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
    // text (empty for NULL); Used reads as a check box: 0 for a stored 0, 1 for a stored 1,
    // 2 (greyed) for anything else, NULL included.
    QString FieldText(BoundField field);
    // The field's value when it is stored as an integer.
    std::optional<sqlite3_int64> FieldInteger(BoundField field);
    int16_t UsedValue();
    // Changes only the bound check box; the next move writes it into the record.
    void setUsedValue(int16_t value);

private:
    // The statement and column that hold a field of the current record.
    std::pair<sqlite3_stmt*, int> columnOf(BoundField field);
    int16_t storedUsedValue();
    void leaveCurrentRecord();
    // Starts or continues the walk on the first row of statement (the walk or the last record).
    void landOnFirstRowOf(SqliteStatement& statement, const char* doing);
    void beginWalk();
    void endWalkIfPastEnd();
    void abandonWalk();
    template <typename Step> void guarded(Step&& step);
    template <typename Land> void move(Land&& landOnRecord);

    SqliteDatabase& database_;
    SqliteStatement walk_;
    SqliteStatement last_;
    SqliteStatement count_;
    SqliteStatement writeUsed_;
    SqliteStatement texts_;
    sqlite3_stmt* current_ = nullptr;
    bool textsRead_ = false;
    std::optional<int16_t> editedUsed_;
    bool inTransaction_ = false;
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
