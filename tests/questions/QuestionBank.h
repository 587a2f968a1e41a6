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
    // busyTimeout: how long a walk waits for another program's lock.
    explicit QuestionBank(const std::vector<QuestionRow>& rows = {},
                          std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(200))
        : form(db.path(), busyTimeout) {
        db.create(rows);
    }
    // Over a table that sqlite3's .import makes from `csv` (QuestionDatabaseFixture::importCsv).
    struct ImportedCsv {
        QByteArray csv;
    };
    explicit QuestionBank(const ImportedCsv& imported) : form(db.path()) {
        db.importCsv(imported.csv);
    }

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
    frmDataAccess form;
    ScriptedRandom random;
    std::ostringstream warnings;
    QuestionsAccess questions{form, random, warnings};
};
