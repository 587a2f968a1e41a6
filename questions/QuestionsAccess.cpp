/*
 * Loads the questions of one level into arrays indexed by record position and draws one question
 * per difficulty band. A load first counts the eligible questions of each band, clears the used
 * marks if that helps an empty band, and turns random numbers into ranks. A second pass then finds
 * the record at each rank, marks it used and stores the answers. RecordIndex must move in step
 * with the recordset, because array slots, the position limit and the warning texts all come from
 * it.
 */
#include "QuestionsAccess.h"

#include "CaptionNumbers.h"
#include "frmDataAccess.h"

#include <QDir>

namespace {

// The difficulty band 1 to 3 of a Difficulty value; 0 for a value in no band.
int BandOf(int16_t difficulty) {
    switch (difficulty) {
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
    case 5:
        return 3;
    default:
        return 0;
    }
}

// Runs a walk of the table. A walk whose first mark finds the file changed by another program
// since it began to read runs again from its first record, under the write lock it now holds.
template <typename Walk> void WalkTable(Walk&& walk) {
    // The walk must set up whatever it counts or fills from the start, since its first run may be
    // abandoned partway. A change reported by the second run is not caught here and reaches the
    // caller.
    try {
        walk();
    } catch (const TableChangedDuringWalk&) {
        walk();
    }
}

} // namespace

QuestionsAccess::QuestionsAccess(frmDataAccess& dataAccess, RandomSource& random,
                                 std::ostream& warnings)
    : dataAccess_(dataAccess), random_(random), warnings_(warnings) {}

void QuestionsAccess::ClearUsedFlags() {
    WalkTable([this] {
        TableRecordset& recordset = dataAccess_.datQuestions().Recordset();
        recordset.MoveLast();
        RecordTotal = recordset.RecordCount();
        recordset.MoveFirst();
        dataAccess_.Refresh();
        const int32_t total = RecordTotal;
        for (RecordIndex = 0; RecordIndex < total; ++RecordIndex) {
            // Only a mark of 1 is cleared: 0 needs no write, and a greyed 2 stays as it is.
            if (UsedMark() == 1)
                dataAccess_.Used.setValue(0);
            recordset.MoveNext();
        }
    });
}

void QuestionsAccess::LoadQuestions() {
    TableRecordset& recordset = dataAccess_.datQuestions().Recordset();
    recordset.MoveLast();
    RecordTotal = recordset.RecordCount();
    recordset.MoveFirst();
    if (RecordTotal == 0)
        Warn("table \"Sheet1\" holds no question, so the game has none to ask");

    // BandCount1 to BandCount3; and per band, whether a clearing would make a question of the
    // level in it eligible again.
    std::array<int16_t, 3> BandCount{};
    std::array<bool, 3> clearingFreesOne{};
    dataAccess_.Refresh();
    for (RecordIndex = 0; RecordIndex < RecordTotal; ++RecordIndex) {
        switch (StandingOfCurrentRecord()) {
        case Standing::Eligible:
            StoreQuestionAndDifficulty();
            // Bands count from 1 and the array from 0. Band 0 tests as false, so a question in no
            // band is stored but not counted.
            if (const int band = BandOf(QuestionDiff[RecordIndex]))
                ++BandCount[band - 1];
            break;
        case Standing::MarkedUsed:
            if (const int band = BandOf(WholeDifficulty().value_or(0)))
                clearingFreesOne[band - 1] = true;
            break;
        case Standing::Other:
            break;
        }
        recordset.MoveNext();
    }

    // A band without an eligible question calls for the clearing of every mark; where that
    // makes none of them eligible again, it would only forget which questions were asked.
    bool clearingHelps = false;
    // Counts of 4, 0 and 2 lead to a clearing only if the middle band holds a question of this
    // level marked 1. The clearing then covers the whole table, not just that band.
    for (int band = 0; band < 3; ++band)
        clearingHelps = clearingHelps || (BandCount[band] == 0 && clearingFreesOne[band]);
    if (clearingHelps)
        ClearUsedFlags();

    random_.Randomize();
    std::array<int16_t, 3> rank{};
    for (int band = 0; band < 3; ++band) {
        // With 4 eligible questions and r = 0.6, the product 2.4 truncates to 2 and the rank is 3.
        // Because r stays below 1, the rank cannot exceed a count of 1 or more.
        const double r = random_.Rnd();
        rank[band] = static_cast<int16_t>(1 + static_cast<int>(BandCount[band] * r));
    }

    WalkTable([&] {
        // Picks and counts are reset inside the walk because it can run twice; counts left from an
        // abandoned run would make the ranks match the wrong records.
        for (int band = 0; band < 3; ++band)
            GamePicks[band] = rank[band];
        BandCount = {};
        recordset.MoveFirst();
        for (RecordIndex = 0; RecordIndex < RecordTotal; ++RecordIndex) {
            dataAccess_.Refresh();
            if (StandingOfCurrentRecord() == Standing::Eligible) {
                StoreQuestionAndDifficulty();
                if (const int band = BandOf(QuestionDiff[RecordIndex])) {
                    if (++BandCount[band - 1] == rank[band - 1]) {
                        // The cast cannot overflow: an eligible record lies below Positions, so
                        // RecordIndex is at most 500 here.
                        GamePicks[band - 1] = static_cast<int16_t>(RecordIndex);
                        dataAccess_.Used.setValue(1);
                    }
                }
                StoreAnswers();
            }
            recordset.MoveNext();
        }
    });
}

QuestionsAccess::Standing QuestionsAccess::StandingOfCurrentRecord() {
    const auto level = dataAccess_.AgeLevel.Number();
    // The mark is read before the level is checked, so a greyed mark is reported for records of
    // other levels too.
    const int16_t used = UsedMark();
    if (!level) {
        Warn(CurrentRecordName() + ": AgeGroup \"" + dataAccess_.AgeLevel.Caption().toStdString() +
             "\" is not a number, so the question belongs to no level");
        return Standing::Other;
    }
    if (*level != CurrentLevel)
        return Standing::Other;
    // Positions count the records of every level, so a question can fall beyond the limit even
    // when its own level has few. This test also keeps the array writes of the store methods in
    // bounds, as they check nothing themselves.
    if (RecordIndex >= Positions) {
        if (used == 0)
            Warn(CurrentRecordName() + " is a question of level " + std::to_string(CurrentLevel) +
                 " beyond position " + std::to_string(Positions - 1) +
                 ", the last one a game can hold; it is not loaded");
        return Standing::Other;
    }
    return used == 0 ? Standing::Eligible : used == 1 ? Standing::MarkedUsed : Standing::Other;
}

int16_t QuestionsAccess::UsedMark() {
    const int16_t used = dataAccess_.Used.Value();
    if (used == 2)
        Warn(CurrentRecordName() + ": Used \"" + dataAccess_.Used.StoredText().toStdString() +
             "\" is none of 0, 1 and -1, so it reads as greyed: the question is never drawn and "
             "clearing the marks leaves it");
    return used;
}

std::optional<int16_t> QuestionsAccess::WholeDifficulty() const {
    const auto number = dataAccess_.DiffLevel.Number();
    return number ? WholeInt16(*number) : std::nullopt;
}

void QuestionsAccess::StoreQuestionAndDifficulty() {
    QuestionText[RecordIndex] = dataAccess_.Question.Text();
    // Stores 0 for a missing or unusable value, which also overwrites what an earlier load left in
    // this slot.
    const auto value = WholeDifficulty();
    if (!value)
        Warn(CurrentRecordName() + ": Difficulty \"" +
             dataAccess_.DiffLevel.Caption().toStdString() + "\" " +
             (dataAccess_.DiffLevel.Number() ? "is outside -32768 to 32767" : "is not a number") +
             ", so the question is in no difficulty band");
    // 0 is in no band.
    QuestionDiff[RecordIndex] = value.value_or(0);
}

void QuestionsAccess::StoreAnswers() {
    CorrectText[RecordIndex] = dataAccess_.Correct.Text();
    for (int column = 0; column < 3; ++column)
        WrongText[RecordIndex][column] = dataAccess_.Incorrect[column].Text();
}

void QuestionsAccess::Warn(const std::string& fault) {
    // Each record is reported once per run, however many loads meet it.
    if (!warned_.insert(fault).second)
        return;
    const QString file = QDir::toNativeSeparators(dataAccess_.datQuestions().DatabaseName());
    warnings_ << "quorvex: question database " << file.toStdString() << ": " << fault << std::endl;
}

std::string QuestionsAccess::CurrentRecordName() const {
    return "the record at position " + std::to_string(RecordIndex) + " (row " +
           std::to_string(RecordIndex + 1) + " in rowid order)";
}
