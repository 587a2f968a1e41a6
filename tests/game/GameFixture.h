#pragma once

#include "ChangeRes.h"
#include "CursorRoutines.h"
#include "GameServices.h"
#include "Main.h"
#include "PlayMain.h"
#include "QuestionTable.h"
#include "QuestionsAccess.h"
#include "ScriptedRandom.h"
#include "ViewTaskBar.h"
#include "frmDataAccess.h"

#include <QStringList>
#include <vector>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The display, task bar and cursor of a desktop the tests cannot change, each call recorded
// in the shared log beside the sound commands.
class LoggedDisplay final : public DisplaySettings {
public:
    explicit LoggedDisplay(std::vector<QString>& log) : log_(log) {}
    int32_t EnumDisplaySettingsA(const char* deviceName, int32_t modeNum, DEVMODEA& mode) override;
    int32_t ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) override;
    ScreenTwips Screen() override;

    uint32_t width = 1280, height = 1024, bitsPerPixel = 32, frequency = 60;

private:
    std::vector<QString>& log_;
};

class LoggedTaskBar final : public TaskBarWindows {
public:
    explicit LoggedTaskBar(std::vector<QString>& log) : log_(log) {}
    HWND FindWindowA(const char* className, const char* windowName) override;
    int32_t SetWindowPos(HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t cx,
                         int32_t cy, uint32_t flags) override;

private:
    std::vector<QString>& log_;
};

class LoggedCursor final : public CursorDisplay {
public:
    explicit LoggedCursor(std::vector<QString>& log) : log_(log) {}
    int32_t ShowCursor(bool show) override;
    int32_t count = 0;

private:
    std::vector<QString>& log_;
};

// Questions of the fixture table, one per band and level, so every pick is known.
// Position = 3 * (level - 1) + band - 1; texts name level and band, e.g. "Q L2 B3".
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
    QStringList LogSince(qsizetype mark) const { return QStringList(log.begin() + mark, log.end()); }
    qsizetype Mark() const { return static_cast<qsizetype>(log.size()); }

    // Which picture of progress column n shows; -1 if not exactly one.
    int ColumnPicture(int n);

    QTemporaryDir dir;
    QString databasePath;
    std::vector<QString> log;
    LoggedDisplay display{log};
    LoggedTaskBar taskBar{log};
    LoggedCursor cursor{log};
    ChangeRes changeRes{display};
    ViewTaskBar viewTaskBar{taskBar};
    CursorRoutines cursorRoutines{cursor};
    ScriptedRandom random;
    std::unique_ptr<frmDataAccess> dataAccess;
    std::unique_ptr<QuestionsAccess> questions;
    std::unique_ptr<GameServices> services;
    std::unique_ptr<Main> main;
};
