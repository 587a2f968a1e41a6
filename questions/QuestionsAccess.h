#pragma once

#include "RandomSource.h"

#include <QString>
#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <set>
#include <string>

class frmDataAccess;

// The question bank of one run: the question arrays by record position, the picks of the
// current game and the chosen level.
class QuestionsAccess {
public:
    static constexpr int Positions = 501; // record positions 0 to 500

    // warnings: where malformed records of the table are reported, one line each per run.
    QuestionsAccess(frmDataAccess& dataAccess, RandomSource& random,
                    std::ostream& warnings = std::cerr);

    // Clears the Used mark of every question of every level.
    void ClearUsedFlags();
    // Loads the eligible questions of CurrentLevel and draws one per difficulty band. When a
    // band has no eligible question, clears every mark first, if that makes a question of such
    // a band eligible again.
    void LoadQuestions();

    std::array<QString, Positions> QuestionText;
    std::array<QString, Positions> CorrectText;
    std::array<std::array<QString, 4>, Positions> WrongText;
    std::array<int16_t, Positions> QuestionDiff{};
    std::array<int16_t, 4> GamePicks{};
    int16_t CurrentLevel = 0;
    int32_t RecordTotal = 0;
    int32_t RecordIndex = 0;

private:
    // What a load makes of the current record.
    enum class Standing {
        Eligible,   // a question of the level, unused, at a position a game can hold
        MarkedUsed, // the same but used (1): a clearing makes it eligible again
        Other,
    };
    Standing StandingOfCurrentRecord();
    // The Used check box of the current record; a greyed one is reported.
    int16_t UsedMark();
    // The current record's Difficulty as a whole 16-bit number; empty when it is none.
    std::optional<int16_t> WholeDifficulty() const;
    void StoreQuestionAndDifficulty();
    void StoreAnswers();
    void Warn(const std::string& fault);
    std::string CurrentRecordName() const;

    frmDataAccess& dataAccess_;
    RandomSource& random_;
    std::ostream& warnings_;
    std::set<std::string> warned_;
};
