#pragma once

#include <QString>
#include <QVariant>
#include <vector>

// One row of a test's question table; a null QVariant stores NULL.
struct QuestionRow {
    QString Question;
    QString Correct;
    QString Alt1;
    QString Alt2;
    QString Alt3;
    QVariant Difficulty;
    QVariant AgeGroup;
    QVariant Used = 0;
};

// Writes a new SQLite file at `path` holding table Sheet1 with these rows, in this order.
void WriteQuestionTable(const QString& path, const std::vector<QuestionRow>& rows);

// The Used column of Sheet1 in rowid order; a NULL reads as -1.
std::vector<int> ReadUsedMarks(const QString& path);
