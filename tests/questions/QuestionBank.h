#pragma once

#include "QuestionDatabaseFixture.h"
#include "QuestionsAccess.h"
#include "ScriptedRandom.h"
#include "frmDataAccess.h"

#include <chrono>
#include <sstream>

// The question bank of a test over a fixture database: the hidden window, a scripted random
// source and the warnings it gives, caught.
struct QuestionBank {
    explicit QuestionBank(const std::vector<QuestionRow>& rows = {}) { db.create(rows); }

    // Runs one load for `level` with the three band draws given.
    void load(int16_t level, std::vector<float> draws) {
        random.script(std::move(draws));
        questions.CurrentLevel = level;
        questions.LoadQuestions();
    }
    std::array<int16_t, 3> picks() const {
        return {questions.GamePicks[0], questions.GamePicks[1], questions.GamePicks[2]};
    }

    QuestionDatabaseFixture db;
    frmDataAccess form{db.path(), std::chrono::milliseconds(200)};
    ScriptedRandom random;
    std::ostringstream warnings;
    QuestionsAccess questions{form, random, warnings};
};
