#include "QuestionsAccess.h"

#include "CaptionNumbers.h"
#include "frmDataAccess.h"

#include <QDir>
#include <algorithm>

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

} // namespace

QuestionsAccess::QuestionsAccess(frmDataAccess& dataAccess, RandomSource& random,
                                 std::ostream& warnings)
    : dataAccess_(dataAccess), random_(random), warnings_(warnings) {}

void QuestionsAccess::ClearUsedFlags() {
    TableRecordset& recordset = dataAccess_.datQuestions().Recordset();
    recordset.MoveLast();
    RecordTotal = recordset.RecordCount();
    recordset.MoveFirst();
    dataAccess_.Refresh();
    const int32_t total = RecordTotal;
    for (RecordIndex = 0; RecordIndex < total; ++RecordIndex) {
        if (dataAccess_.Used.Value() == 1)
            dataAccess_.Used.setValue(0);
        recordset.MoveNext();
    }
}

void QuestionsAccess::LoadQuestions() {
    TableRecordset& recordset = dataAccess_.datQuestions().Recordset();
    recordset.MoveLast();
    RecordTotal = recordset.RecordCount();
    recordset.MoveFirst();
    if (RecordTotal == 0)
        Warn("table \"Sheet1\" holds no question, so the game has none to ask");

    // BandCount1 to BandCount3.
    std::array<int16_t, 3> BandCount{};
    dataAccess_.Refresh();
    for (RecordIndex = 0; RecordIndex < RecordTotal; ++RecordIndex) {
        if (CurrentRecordIsEligible()) {
            StoreQuestionAndDifficulty();
            if (const int band = BandOf(QuestionDiff[RecordIndex]))
                ++BandCount[band - 1];
        }
        recordset.MoveNext();
    }

    if (std::ranges::find(BandCount, int16_t{0}) != BandCount.end())
        ClearUsedFlags();

    random_.Randomize();
    std::array<int16_t, 3> rank{};
    for (int band = 0; band < 3; ++band) {
        const double r = random_.Rnd();
        rank[band] = static_cast<int16_t>(1 + static_cast<int>(BandCount[band] * r));
        GamePicks[band] = rank[band];
    }

    BandCount = {};
    recordset.MoveFirst();
    for (RecordIndex = 0; RecordIndex < RecordTotal; ++RecordIndex) {
        dataAccess_.Refresh();
        if (CurrentRecordIsEligible()) {
            StoreQuestionAndDifficulty();
            if (const int band = BandOf(QuestionDiff[RecordIndex])) {
                if (++BandCount[band - 1] == rank[band - 1]) {
                    GamePicks[band - 1] = static_cast<int16_t>(RecordIndex);
                    dataAccess_.Used.setValue(1);
                }
            }
            StoreAnswers();
        }
        recordset.MoveNext();
    }
}

bool QuestionsAccess::CurrentRecordIsEligible() {
    const auto level = dataAccess_.AgeLevel.Number();
    const int16_t used = dataAccess_.Used.Value();
    if (!level) {
        Warn(CurrentRecordName() + ": AgeGroup \"" + dataAccess_.AgeLevel.Caption().toStdString() +
             "\" is not a number, so the question belongs to no level");
        return false;
    }
    if (*level != CurrentLevel || used != 0)
        return false;
    if (RecordIndex >= Positions) {
        Warn(CurrentRecordName() + " is a question of level " + std::to_string(CurrentLevel) +
             " beyond position " + std::to_string(Positions - 1) +
             ", the last one a game can hold; it is not loaded");
        return false;
    }
    return true;
}

void QuestionsAccess::StoreQuestionAndDifficulty() {
    QuestionText[RecordIndex] = dataAccess_.Question.Text();
    const auto number = dataAccess_.DiffLevel.Number();
    const auto value = number ? WholeInt16(*number) : std::nullopt;
    if (!value)
        Warn(CurrentRecordName() + ": Difficulty \"" +
             dataAccess_.DiffLevel.Caption().toStdString() +
             "\" is not a whole number from -32768 to 32767, so the question is in no "
             "difficulty band");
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
