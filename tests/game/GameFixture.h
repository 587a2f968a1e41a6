#pragma once

#include "FakeDesktop.h"
#include "GameServices.h"
#include "Main.h"
#include "PlayMain.h"
#include "QuestionDatabaseFixture.h"
#include "QuestionsAccess.h"
#include "ScriptedRandom.h"
#include "frmDataAccess.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Questions of the fixture table, one per band and level, so every pick is known: the
// question of band b at level l stands at position 3 * (l - 1) + b - 1.
std::vector<QuestionRow> OnePerBandTable();

// The draw that puts an answer in box k (0 to 3).
inline float Box(int k) {
    return (static_cast<float>(k) + 0.5f) / 4.0f;
}
// The draws of one question's answer placement: the right answer in `correct`, the wrong ones
// in `wrongBoxes` (each draw lands where it says, taken boxes included, for redraws).
std::vector<float> Placement(int correct, std::vector<int> wrongBoxes);
// A reveal's draw that sounds no final-answer cue.
constexpr float NoFinalCue = 0.9f;

// A game screen on real widgets over a real SQLite file, with scripted random numbers.
class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Creates the game screen (and so runs its start-up sequence).
    void StartGame();
    PlayMain& play() { return main->Play(); }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // F12 on the title screen with the level dialog answered by a click on button `index`,
    // or closed without a click when `index` is empty.
    void NewGameChoosing(std::optional<int> index);

    // The log entries recorded since `mark`, and a mark for the log's current end.
    QStringList LogSince(std::size_t mark) const;
    std::size_t Mark() const { return log.lines.size(); }

    // Which picture of progress column n shows; -1 if not exactly one.
    int ColumnPicture(int n);

    // The stored Used marks, in the table's order.
    std::vector<long long> UsedMarks() const;

    QuestionDatabaseFixture database;
    QString databasePath = database.path();
    FakeDesktop desktop;
    CallLog& log = desktop.log;
    FakeCursorDisplay& cursor = desktop.cursor;
    ScriptedRandom random;
    std::unique_ptr<frmDataAccess> dataAccess;
    std::unique_ptr<QuestionsAccess> questions;
    std::unique_ptr<GameServices> services;
    std::unique_ptr<Main> main;
};
