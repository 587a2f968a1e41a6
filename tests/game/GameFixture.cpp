#include "GameFixture.h"

#include "RecordingSoundControl.h"
#include "frmLevel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

std::vector<QuestionRow> OnePerBandTable() {
    const int difficulties[] = {1, 3, 5};
    std::vector<QuestionRow> rows;
    for (int level = 1; level <= 3; ++level) {
        for (int band = 1; band <= 3; ++band) {
            const QString name = QStringLiteral("L%1 B%2").arg(level).arg(band);
            rows.push_back({"Q " + name, "Right " + name, "Wrong1 " + name, "Wrong2 " + name,
                            "Wrong3 " + name, difficulties[band - 1], level, 0});
        }
    }
    return rows;
}

GameFixture::GameFixture() {
    // A desktop at 1280x1024 with one panel, which the tests cannot change for real.
    display.log = &log;
    display.current = {1280, 1024, 32, 60};
    display.modes = {{1280, 1024, 32, 60}, {1024, 768, 32, 75}};
    display.screen = {1280 * 15, 1024 * 15, 15, 15};
    taskBar.log = &log;
    taskBar.handles = {7};
    cursor.log = &log;
    databasePath = dir.filePath(QStringLiteral("db1.mdb"));
    dataAccess = std::make_unique<frmDataAccess>(databasePath);
    questions = std::make_unique<QuestionsAccess>(*dataAccess, random);
    services = std::make_unique<GameServices>(GameServices{changeRes, viewTaskBar, cursorRoutines,
                                                           *dataAccess, *questions, random,
                                                           recordingSoundControls(log)});
}

GameFixture::~GameFixture() {
    if (main)
        main->close();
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
    std::vector<float> draws{Box(correct)};
    for (int k : wrongBoxes)
        draws.push_back(Box(k));
    return draws;
}

int GameFixture::ColumnPicture(int n) {
    int shown = -1;
    for (int k = 0; k < 4; ++k) {
        if (!main->Column(n)[k]->isHidden()) {
            if (shown != -1)
                return -1;
            shown = k;
        }
    }
    return shown;
}
