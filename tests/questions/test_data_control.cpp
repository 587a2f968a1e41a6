/*
 * Tests the data control and its window, frmDataAccess, against real database files. A walk starts
 * with MoveFirst, shows each record in the bound controls and ends when MoveNext passes the last
 * record. A value set on Used stays in the control until the next move, which adds it to the
 * walk's marks, and the end of the walk writes them to the file together. The tests therefore
 * check the file through db, separately from the form, both in the middle of a walk and after it.
 */
#include "QuestionDatabaseFixture.h"
#include "frmDataAccess.h"

#include <gtest/gtest.h>

namespace {

// Reads the record at the data control's current position through the bound controls.
std::vector<QString> shownFields(frmDataAccess& form) {
    // The order is question, right answer, three wrong answers, difficulty, age group; the
    // expected lists below depend on it.
    return {form.Question.Text(),     form.Correct.Text(),      form.Incorrect[0].Text(),
            form.Incorrect[1].Text(), form.Incorrect[2].Text(), form.DiffLevel.Caption(),
            form.AgeLevel.Caption()};
}

// Starts a walk and marks its first two records, moving on from each.
void markTheFirstTwoRecords(frmDataAccess& form) {
    // Stops on the third record with the walk still open, so a table of three or more records has
    // two marks pending and none written.
    TableRecordset& recordset = form.datQuestions().Recordset();
    recordset.MoveFirst();
    form.Used.setValue(1);
    recordset.MoveNext();
    form.Used.setValue(1);
    recordset.MoveNext();
}

} // namespace

TEST(DataControl, WalksTheRecordsInRowidOrderWhateverTheInsertionOrder) {
    QuestionDatabaseFixture db;
    db.create({});
    // Rowids 10, 5, 7 make the insertion order differ from the rowid order, so a walk in the wrong
    // order cannot pass by chance.
    db.exec("INSERT INTO Sheet1 (rowid, Question, Used) VALUES (10, 'ten', 0), (5, 'five', 0), "
            "(7, 'seven', 0)");
    frmDataAccess form(db.path());
    TableRecordset& recordset = form.datQuestions().Recordset();

    recordset.MoveLast();
    EXPECT_EQ(form.Question.Text(), "ten");
    EXPECT_EQ(recordset.RecordCount(), 3);
    recordset.MoveFirst();
    QStringList seen;
    // PastEnd turns true after the move off the last record, not on it, so the loop reads the last
    // record too.
    while (!recordset.PastEnd()) {
        seen << form.Question.Text();
        recordset.MoveNext();
    }
    EXPECT_EQ(seen, QStringList({"five", "seven", "ten"}));
}

TEST(DataControl, BoundControlsShowTheFieldsOfTheCurrentRecord) {
    QuestionDatabaseFixture db;
    db.create({Row(2, 3), Row(1, 5)});
    // Rowid 2 is the second record, made by Row(1, 5). Its difficulty becomes a fraction and its
    // age group NULL, to cover captions that are not whole numbers.
    db.exec("UPDATE Sheet1 SET Question = 'x^p2 + H^b2O', Difficulty = 2.5, AgeGroup = NULL "
            "WHERE rowid = 2");
    frmDataAccess form(db.path());
    TableRecordset& recordset = form.datQuestions().Recordset();
    recordset.MoveFirst();
    EXPECT_EQ(shownFields(form),
              (std::vector<QString>{"Q0", "C0", "W0.1", "W0.2", "W0.3", "3", "2"}));
    recordset.MoveNext();
    // Texts come as stored, caret codes included; a NULL field shows as empty.
    EXPECT_EQ(shownFields(form),
              (std::vector<QString>{"x^p2 + H^b2O", "C1", "W1.1", "W1.2", "W1.3", "2.5", ""}));
}

// One stored mark and the check box value expected for it: 0 clear, 1 ticked, 2 greyed.
struct UsedReading {
    const char* stored; // an SQL literal
    int16_t checkBox;
};

// GoogleTest finds this by the argument's type and uses it to describe the parameter in a failure.
void PrintTo(const UsedReading& reading, std::ostream* out) {
    *out << "stored " << reading.stored << " reads " << reading.checkBox;
}

class UsedCheckBox : public testing::TestWithParam<UsedReading> {};

TEST_P(UsedCheckBox, ReadsTheStoredMarkAsClearTickedOrGreyed) {
    QuestionDatabaseFixture db;
    // No declared type, so that text and reals stay as stored.
    db.create({}, "CREATE TABLE Sheet1 (Question, Correct, Alt1, Alt2, Alt3, Difficulty, "
                  "AgeGroup, Used)");
    // The literal goes into the statement as written, so its SQL type is kept: 1 is an integer,
    // '1' a text and x'01' a blob, which reads as greyed although the text reads as ticked.
    db.exec(std::string("INSERT INTO Sheet1 (Question, Used) VALUES ('q', ") + GetParam().stored +
            ")");
    frmDataAccess form(db.path());
    form.datQuestions().Recordset().MoveFirst();
    EXPECT_EQ(form.Used.Value(), GetParam().checkBox);
}

// As a check box over a yes/no field: -1 is how Access stores Yes, and a number stored as text
// (as sqlite3's .import stores every field) is that number.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, UsedCheckBox,
    testing::Values(UsedReading{"0", 0}, UsedReading{"1", 1}, UsedReading{"-1", 1},
                    UsedReading{"2", 2}, UsedReading{"NULL", 2}, UsedReading{"0.0", 0},
                    UsedReading{"1.0", 1}, UsedReading{"-1.0", 1}, UsedReading{"0.5", 2},
                    UsedReading{"'0'", 0}, UsedReading{"'1'", 1}, UsedReading{"'-1'", 1},
                    UsedReading{"' 1 '", 1}, UsedReading{"'1.0'", 1}, UsedReading{"'2'", 2},
                    UsedReading{"'yes'", 2}, UsedReading{"''", 2}, UsedReading{"x'01'", 2}));

TEST(DataControl, SettingUsedChangesOnlyTheControlUntilTheNextMove) {
    QuestionDatabaseFixture db;
    db.create({Row(1, 1), Row(1, 2)});
    frmDataAccess form(db.path());
    TableRecordset& recordset = form.datQuestions().Recordset();
    recordset.MoveFirst();
    form.Used.setValue(1);
    EXPECT_EQ(form.Used.Value(), 1);
    recordset.MoveNext();
    EXPECT_EQ(form.Used.Value(), 0) << "the next record shows its own mark";
    form.Used.setValue(1);
    recordset.MoveNext(); // past the last record: writes its mark too, and ends the walk
    EXPECT_TRUE(recordset.PastEnd());
    EXPECT_EQ(db.usedMarks(), (std::vector<SqlValue>{1LL, 1LL}));
}

TEST(DataControl, TheMarksOfAWalkReachTheFileOnlyWhenTheWalkPassesTheLastRecord) {
    QuestionDatabaseFixture db;
    db.create({Row(1, 1), Row(1, 2), Row(1, 3)});
    frmDataAccess form(db.path());
    TableRecordset& recordset = form.datQuestions().Recordset();
    // Leaves the walk on record three of three, so the next MoveNext is the one that ends it and
    // writes.
    markTheFirstTwoRecords(form);
    // Another program reading now sees none of this walk's marks.
    EXPECT_EQ(db.usedMarks(), (std::vector<SqlValue>{0LL, 0LL, 0LL}));
    recordset.MoveNext();
    EXPECT_EQ(db.usedMarks(), (std::vector<SqlValue>{1LL, 1LL, 0LL}));
}

TEST(DataControl, AWalkThatEndsHalfWayLeavesTheFileAsItWas) {
    QuestionDatabaseFixture db;
    db.create({Row(1, 1), Row(1, 2), Row(1, 3)});
    const QByteArray before = db.fileBytes();
    {
        // The form lives in an inner block, so it is unloaded and destroyed before the file is
        // compared.
        frmDataAccess form(db.path());
        markTheFirstTwoRecords(form);
        form.Unload(); // the program ends before the walk is through
    }
    EXPECT_EQ(db.fileBytes(), before);
    EXPECT_EQ(db.usedMarks(), (std::vector<SqlValue>{0LL, 0LL, 0LL}));
}

TEST(DataControl, SettingTheValueAlreadyShownWritesNothing) {
    QuestionDatabaseFixture db;
    // The marks are 0 and NULL, which the check box shows as 0 and 2. Setting those same values
    // must not count as a change; otherwise the NULL would be replaced by a stored 2.
    db.create({Row(1, 1, 0), QuestionRow{1LL, 1LL, nullptr}});
    const QByteArray before = db.fileBytes();
    frmDataAccess form(db.path());
    TableRecordset& recordset = form.datQuestions().Recordset();
    recordset.MoveFirst();
    form.Used.setValue(0);
    recordset.MoveNext();
    form.Used.setValue(2); // a NULL mark already reads as greyed
    recordset.MoveNext();
    EXPECT_EQ(db.fileBytes(), before);
}

TEST(DataControl, HoldsNoLockOnTheFileBetweenWalks) {
    QuestionDatabaseFixture db;
    db.create({Row(1, 1)});
    frmDataAccess form(db.path());
    form.Load();
    SqliteTestConnection other(db.path());
    // BEGIN EXCLUSIVE needs every other connection to have let go of its lock, so it works here
    // only if the loaded form holds none.
    other.exec("BEGIN EXCLUSIVE; UPDATE Sheet1 SET Question = 'edited'; COMMIT");
    TableRecordset& recordset = form.datQuestions().Recordset();
    recordset.MoveFirst();
    // Seeing the edit shows that MoveFirst reads the table afresh instead of showing a record kept
    // from the load.
    EXPECT_EQ(form.Question.Text(), "edited");
    // Moves past the only record, which ends the walk and must release its lock for the second
    // exclusive transaction.
    recordset.MoveNext();
    other.exec("BEGIN EXCLUSIVE; UPDATE Sheet1 SET Question = 'again'; COMMIT");
}

TEST(frmDataAccessWindow, LoadsOnceAndClosesOnUnload) {
    QuestionDatabaseFixture db;
    db.create({Row(1, 1)});
    frmDataAccess form(db.path());
    form.Unload(); // never loaded: nothing to close
    EXPECT_FALSE(form.IsLoaded());
    form.Load();
    // The control's address stands for the open database: a reload that made a new control would
    // be expected to change it.
    DataControl* opened = &form.datQuestions();
    form.Load();
    EXPECT_EQ(&form.datQuestions(), opened) << "a second load must not reopen the database";
    form.Unload();
    EXPECT_FALSE(form.IsLoaded());
}

TEST(frmDataAccessWindow, ReferringToABoundControlLoadsTheWindow) {
    QuestionDatabaseFixture db;
    db.create({Row(1, 1)});
    frmDataAccess form(db.path());
    // No Load call comes first; reading the control has to load the window by itself.
    EXPECT_EQ(form.Used.Value(), 0);
    EXPECT_TRUE(form.IsLoaded());
}
