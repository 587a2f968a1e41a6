/*
 * Builds the question database a test game plays from, and compares two readings of its marks. One
 * list supplies both the marks and the texts, and its order becomes the rowid order. The
 * comparison reports positions in that order counted from 0, so a changed mark leads back to its
 * question in the list.
 */
#include "QuestionTables.h"

void writeQuestions(QuestionDatabaseFixture& db, const std::vector<ShownQuestion>& questions) {
    std::vector<QuestionRow> rows;
    for (const ShownQuestion& q : questions)
        rows.push_back({q.level, q.difficulty, q.used});
    db.create(rows);
    SqliteTestConnection connection(db.path());
    // The rows already hold level, difficulty and mark; the texts follow by rowid, which relies on
    // create numbering the rows from 1 in list order.
    long long rowid = 1;
    for (const ShownQuestion& q : questions)
        connection.query("UPDATE Sheet1 SET Question = ?, Correct = ?, Alt1 = ?, Alt2 = ?, "
                         "Alt3 = ? WHERE rowid = ?",
                         {q.question, q.correct, q.wrong[0], q.wrong[1], q.wrong[2], rowid++});
}

// The level 2 questions sit at positions 1, 3, 4, 6, 7 and 9, counted from 0, all unused, with
// difficulties 1, 2, 4, 1, 3 and 5.
std::vector<ShownQuestion> juniorHighBank() {
    return {
        {1, 1, 1, "How many days has a week?", "Seven days", {"Six", "Five", "Ten"}},
        {2, 1, 0, "How many legs does a spider have?", "Eight legs", {"Six", "Ten", "Four"}},
        {3, 4, 1, "What is the chemical symbol of gold?", "Au, from aurum", {"Ag", "Go", "Gd"}},
        {2,
         2,
         0,
         "At what temperature does water boil at sea level?",
         "100 degrees Celsius",
         {"50 °C", "80 °C", "0 °C"}},
        {2, 4, 0, "What is the square root of 144?", "Twelve (12 x 12)", {"14", "10", "16"}},
        {1, 2, 0, "What colour is the sky on a clear day?", "Blue, mostly", {"Red", "Tan", "Ink"}},
        {2,
         1,
         0,
         "Which planet is known as the Red Planet?",
         "Mars, the fourth",
         {"Venus", "Pluto", "Earth"}},
        {2,
         3,
         0,
         "Which gas do plants take in from the air?",
         "Carbon dioxide, CO^b2",
         {"Neon", "Argon", "Helium"}},
        {3, 1, 2, "Which is the largest ocean?", "The Pacific Ocean", {"Arctic", "Red", "Dead"}},
        {2,
         5,
         0,
         "Who wrote the play Romeo and Juliet?",
         "William Shakespeare",
         {"Keats", "Byron", "Milton"}},
    };
}

// Pairs the readings by position up to the end of the shorter one: {0, 1, 0} against {0, 1, 1}
// gives one change, position 2 from 0 to 1.
std::vector<MarkChange> changedMarks(const std::vector<SqlValue>& before,
                                     const std::vector<SqlValue>& after) {
    std::vector<MarkChange> changes;
    for (std::size_t p = 0; p < before.size() && p < after.size(); ++p)
        if (before[p] != after[p])
            changes.push_back({int(p), before[p], after[p]});
    return changes;
}
