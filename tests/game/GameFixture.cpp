/*
 * Puts together a game of real widgets and a real database with a fake desktop, scripted random
 * numbers and sounds that are written to a log. The constructor wires up the services, and the
 * screen itself appears in StartGame, so a test can fill the table or set the desktop's mode in
 * between.
 */
#include "GameFixture.h"

#include "RecordingSoundControl.h"
#include "frmLevel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

std::vector<QuestionRow> OnePerBandTable() {
    std::vector<QuestionRow> rows;
    // The level is the outer loop, so level 2 with difficulty 1 becomes the fourth row, at
    // position 3.
    for (long long level = 1; level <= 3; ++level)
        for (long long difficulty : {1, 3, 5})
            rows.push_back(Row(level, difficulty));
    return rows;
}

GameFixture::GameFixture() {
    dataAccess = std::make_unique<frmDataAccess>(databasePath);
    questions = std::make_unique<QuestionsAccess>(*dataAccess, random);
    services = std::make_unique<GameServices>(
        GameServices{desktop.changeRes, desktop.viewTaskBar, desktop.cursorRoutines, *dataAccess,
                     *questions, random, recordingSoundControls(log)});
}

GameFixture::~GameFixture() {
    // Empty when a test ends without having called StartGame.
    if (main)
        main->close();
}

std::vector<long long> GameFixture::UsedMarks() const {
    std::vector<long long> marks;
    for (const SqlValue& mark : database.usedMarks())
        marks.push_back(std::get<long long>(mark));
    return marks;
}

QStringList GameFixture::LogSince(std::size_t mark) const {
    QStringList lines;
    for (std::size_t i = mark; i < log.lines.size(); ++i)
        lines << QString::fromStdString(log.lines[i]);
    return lines;
}

void GameFixture::StartGame() {
    main = std::make_unique<Main>(*services);
    main->show();
    QApplication::processEvents();
}

void GameFixture::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(main.get(), key, modifiers);
}

void GameFixture::NewGameChoosing(std::optional<int> index) {
    // The level dialog blocks inside Press, so its answer has to be queued first. The timer then
    // fires in the dialog's own event loop.
    QTimer::singleShot(0, [index] {
        auto* dialog = qobject_cast<frmLevel*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the level dialog is not open";
        if (index)
            QTest::mouseClick(dialog->butLevel[*index], Qt::LeftButton);
        else
            dialog->reject();
    });
    Press(Qt::Key_F12);
}

std::vector<float> Placement(int correct, std::vector<int> wrongBoxes) {
    // Box gives the middle of a quarter, so box 2 is drawn with 2.5 / 4 = 0.625, well away from
    // rounding at the borders.
    std::vector<float> draws{Box(correct)};
    for (int k : wrongBoxes)
        draws.push_back(Box(k));
    return draws;
}

int GameFixture::ColumnPicture(int n) {
    int shown = -1;
    for (int k = 0; k < 4; ++k) {
        if (!main->Column(n)[k]->isHidden()) {
            // A second visible picture gives the same -1 as none at all.
            if (shown != -1)
                return -1;
            shown = k;
        }
    }
    return shown;
}
