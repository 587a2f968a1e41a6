/*
 * Walks the question table with prepared SQLite statements and writes changed used marks back as
 * the walk moves on. The current record is not copied: current_ points at whichever statement,
 * walk_ or last_, stands on its row, so resetting that statement loses the record. Each move
 * writes the pending mark, drops the texts read, lands on the new row and commits once there is
 * none. The transaction goes from None to Reading at the first move and to Writing at the first
 * mark. Errors pass through guarded, which cleans up and rethrows.
 */
#include "DataControl.h"

#include "CaptionNumbers.h"
#include "QuestionDatabaseError.h"

#include <QStringList>
#include <array>
#include <limits>
#include <stdexcept>

namespace {

const std::array<const char*, 8> FieldNames = {"Question", "Correct",    "Alt1",     "Alt2",
                                               "Alt3",     "Difficulty", "AgeGroup", "Used"};

// The columns of a walk's step, and of the texts read for one record.
#define QUORVEX_WALK_COLUMNS "rowid, Difficulty, AgeGroup, Used"
// First in the walk's column list; columnOf counts on Difficulty, AgeGroup and Used following as
// 1, 2 and 3.
constexpr int RowidColumn = 0;
// Must keep the order of the first five BoundField values, because columnOf uses their offset as
// the column.
#define QUORVEX_TEXT_COLUMNS "Question, Correct, Alt1, Alt2, Alt3"

// Raises the database's error unless the file holds a table "Sheet1" with every field the
// program reads; SQLite compares names without regard to case.
SqliteDatabase& checkedQuestionTable(SqliteDatabase& database) {
    SqliteStatement table(database,
                          "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Sheet1' "
                          "COLLATE NOCASE");
    if (!table.step("reading its list of tables"))
        throw database.error("there is no table \"Sheet1\". The questions must be in a table "
                             "named \"Sheet1\" (see \"The question database\" in the README)");
    SqliteStatement columns(database, "SELECT name FROM pragma_table_info('Sheet1')");
    QStringList present;
    while (columns.step("reading the fields of table \"Sheet1\""))
        present << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(columns.handle(), 0)));
    QStringList missing;
    for (const char* name : FieldNames)
        if (!present.contains(QLatin1String(name), Qt::CaseInsensitive))
            missing << QStringLiteral("\"%1\"").arg(QLatin1String(name));
    if (!missing.isEmpty())
        throw database.error(std::string("table \"Sheet1\" lacks the field") +
                             (missing.size() > 1 ? "s " : " ") +
                             missing.join(QStringLiteral(", ")).toStdString() +
                             "; it needs the fields Question, Correct, Alt1, Alt2, Alt3, "
                             "Difficulty, AgeGroup and Used");
    return database;
}

} // namespace

// walk_ and last_ select the same columns, so code reading current_ need not know which of them it
// points at.
TableRecordset::TableRecordset(SqliteDatabase& database)
    : database_(database), walk_(database, "SELECT " QUORVEX_WALK_COLUMNS
                                           " FROM Sheet1 WHERE rowid >= ?1 ORDER BY rowid"),
      last_(database, "SELECT " QUORVEX_WALK_COLUMNS " FROM Sheet1 ORDER BY rowid DESC LIMIT 1"),
      count_(database, "SELECT count(*) FROM Sheet1"),
      writeUsed_(database, "UPDATE Sheet1 SET Used = ?1 WHERE rowid = ?2"),
      texts_(database, "SELECT " QUORVEX_TEXT_COLUMNS " FROM Sheet1 WHERE rowid = ?1"),
      version_(database, "PRAGMA data_version") {}

void TableRecordset::MoveLast() {
    move([this] { landOnFirstRowOf(last_, "moving to the last record"); });
}

// Counts without a move: the current record and a pending mark stay as they are, unless the count
// fails and guarded abandons the walk.
int32_t TableRecordset::RecordCount() {
    int32_t count = 0;
    guarded([this, &count] {
        count_.step("counting the records");
        count = static_cast<int32_t>(sqlite3_column_int64(count_.handle(), 0));
        count_.reset();
    });
    return count;
}

void TableRecordset::MoveFirst() {
    move([this] {
        walk_.reset();
        walk_.bind(1, std::numeric_limits<sqlite3_int64>::min()); // from the first rowid on
        landOnFirstRowOf(walk_, "reading the first record");
    });
}

void TableRecordset::MoveNext() {
    // Checked outside move, so this misuse leaves the transaction alone.
    if (PastEnd())
        throw std::logic_error("MoveNext with no current record");
    move([this] {
        // Looked at after the pending mark is written, since beginWriting may have put the record
        // on walk_ instead. On last_ there is nothing to step to; on walk_ the step itself finds
        // the end.
        const bool onLast = current_ == last_.handle();
        current_ = !onLast && walk_.step("reading the next record") ? walk_.handle() : nullptr;
    });
}

std::pair<sqlite3_stmt*, int> TableRecordset::columnOf(BoundField field) {
    switch (field) {
    case BoundField::Difficulty:
        return {current_, 1};
    case BoundField::AgeGroup:
        return {current_, 2};
    case BoundField::Used:
        return {current_, 3};
    default:
        // The texts are fetched at the first request for a record and kept until the next move, so
        // asking for all five costs one query.
        if (!textsRead_)
            guarded([this] {
                texts_.bind(1, sqlite3_column_int64(current_, RowidColumn));
                textsRead_ = texts_.step("reading the texts of a record");
            });
        // Alt1, for example, is two places after Question and so is column 2.
        return {texts_.handle(), static_cast<int>(field) - static_cast<int>(BoundField::Question)};
    }
}

QString TableRecordset::FieldText(BoundField field) {
    if (PastEnd())
        return {};
    const auto [statement, column] = columnOf(field);
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

std::optional<sqlite3_int64> TableRecordset::FieldInteger(BoundField field) {
    if (PastEnd())
        return std::nullopt;
    const auto [statement, column] = columnOf(field);
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(statement, column);
}

int16_t TableRecordset::UsedValue() {
    return editedUsed_ ? *editedUsed_ : storedUsedValue();
}

void TableRecordset::setUsedValue(int16_t value) {
    editedUsed_ = value;
}

int16_t TableRecordset::storedUsedValue() {
    if (PastEnd())
        return 0;
    const auto [statement, column] = columnOf(BoundField::Used);
    // Stays empty for NULL, a blob or text that is no number; an empty optional equals none of the
    // values below, so these read as 2, as does a stored 5.
    std::optional<double> stored;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        stored = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT:
        // A table brought in as text (sqlite3's .import makes one) holds "0" and "1".
        stored = CaptionNumber(FieldText(BoundField::Used));
        break;
    default:
        break;
    }
    if (stored == 0.0)
        return 0;
    if (stored == 1.0 || stored == -1.0)
        return 1;
    return 2;
}

void TableRecordset::leaveCurrentRecord() {
    // Copied and cleared first: beginWriting drops the edit along with the record, and an edit
    // must not carry over to the next record.
    const auto edited = editedUsed_;
    editedUsed_.reset();
    // Compared as check box values, so setting 1 over a stored -1 writes nothing and does not ask
    // for the write lock.
    if (PastEnd() || !edited || *edited == storedUsedValue())
        return;
    // Read before beginWriting, which resets the statement it comes from.
    const sqlite3_int64 rowid = sqlite3_column_int64(current_, RowidColumn);
    if (transaction_ != Transaction::Writing)
        beginWriting(rowid);
    writeUsed_.bind(1, *edited);
    writeUsed_.bind(2, rowid);
    writeUsed_.write("writing a used mark");
}

void TableRecordset::landOnFirstRowOf(SqliteStatement& statement, const char* doing) {
    // The transaction opens before the first step, so MoveLast followed by MoveFirst reads within
    // the same walk.
    beginWalk();
    walk_.reset();
    last_.reset();
    current_ = statement.step(doing) ? statement.handle() : nullptr;
}

void TableRecordset::beginWalk() {
    // Also true for a walk restarted after TableChangedDuringWalk: it is still Writing, so it
    // keeps the lock and needs no new version to compare.
    if (transaction_ != Transaction::None)
        return;
    // A read takes no write lock: other programs may write while the walk only reads.
    database_.execute("BEGIN", "starting to walk table \"Sheet1\"");
    transaction_ = Transaction::Reading;
    walkVersion_ = dataVersion();
}

void TableRecordset::beginWriting(sqlite3_int64 rowid) {
    // A read transaction that asks for the write lock is refused at once, without waiting,
    // while another program holds it; so the read ends here, and the write lock is taken
    // afresh, with the wait for another program's lock.
    dropCurrentRecord();
    database_.execute("COMMIT", "reading table \"Sheet1\"");
    // Set between the two calls so that, if the write lock is not granted, abandonWalk does not
    // roll back a transaction that has already ended.
    transaction_ = Transaction::None;
    database_.beginWriting("writing a used mark");
    // Set before the version check, because the exception thrown there must leave the lock
    // recorded as held.
    transaction_ = Transaction::Writing;
    if (dataVersion() != walkVersion_)
        throw TableChangedDuringWalk();
    // Nothing changed: the walk goes on from the same record, now under the write lock.
    walk_.bind(1, rowid);
    // The query takes rowids from ?1 upwards, so its first row is the record being left, and the
    // next step gives the one after it.
    current_ = walk_.step("reading the next record") ? walk_.handle() : nullptr;
}

sqlite3_int64 TableRecordset::dataVersion() {
    version_.step("reading table \"Sheet1\"");
    const sqlite3_int64 version = sqlite3_column_int64(version_.handle(), 0);
    version_.reset();
    return version;
}

void TableRecordset::endWalkIfPastEnd() {
    if (!PastEnd() || transaction_ == Transaction::None)
        return;
    // After MoveNext from the last record last_ still stands on its row; an unfinished read would
    // keep its hold on the file past the COMMIT.
    walk_.reset();
    last_.reset();
    database_.execute("COMMIT", "saving the used marks");
    transaction_ = Transaction::None;
}

void TableRecordset::dropCurrentRecord() {
    current_ = nullptr;
    editedUsed_.reset();
    walk_.reset();
    last_.reset();
    count_.reset();
    texts_.reset();
    textsRead_ = false;
}

void TableRecordset::abandonWalk() {
    dropCurrentRecord();
    // Calls SQLite directly and ignores the result: some errors have already rolled back by
    // themselves, and the first error is the one to pass on.
    if (transaction_ != Transaction::None)
        sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    transaction_ = Transaction::None;
}

template <typename Step> void TableRecordset::guarded(Step&& step) {
    try {
        step();
    } catch (const TableChangedDuringWalk&) {
        // The write lock stays for the walk that starts again.
        dropCurrentRecord();
        throw;
    } catch (...) {
        // A walk that fails half way leaves the file as it was before the walk.
        abandonWalk();
        throw;
    }
}

// The mark goes first, while current_ still names its record. The end check goes last, so the
// final record's mark is in the transaction before it is committed; an empty table ends its walk
// in the same move.
template <typename Land> void TableRecordset::move(Land&& landOnRecord) {
    guarded([&] {
        leaveCurrentRecord();
        texts_.reset();
        textsRead_ = false;
        landOnRecord();
        endWalkIfPastEnd();
    });
}

// The table is checked before the recordset prepares its statements, so a missing table or field
// is reported in the check's words. This relies on database_ being declared before recordset_.
DataControl::DataControl(const QString& databaseName, std::chrono::milliseconds busyTimeout)
    : database_(databaseName, busyTimeout), recordset_(checkedQuestionTable(database_)) {}
