#pragma once

#include "QuestionDatabaseFixture.h"

#include <string>
#include <vector>

// A question as a game shows it. The right answer is always the longest text, so that a test
// can tell its box on the screen by the amount of text in it.
struct ShownQuestion {
    long long level;
    long long difficulty;
    long long used;
    std::string question;
    std::string correct;
    std::string wrong[3];
};

// Writes db1.mdb with these questions in this rowid order.
void writeQuestions(QuestionDatabaseFixture& db, const std::vector<ShownQuestion>& questions);

// Two questions in every band of level 2, beside questions of levels 1 and 3, some of them
// used, and one whose mark is neither 0 nor 1.
std::vector<ShownQuestion> juniorHighBank();

struct MarkChange {
    int position; // in rowid order, from 0
    SqlValue before;
    SqlValue after;
};

// The records whose Used mark differs between two readings.
std::vector<MarkChange> changedMarks(const std::vector<SqlValue>& before,
                                     const std::vector<SqlValue>& after);
