#include "GameFixture.h"

#include "RecordingSoundControl.h"
#include "frmLevel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>

int32_t LoggedDisplay::EnumDisplaySettingsA(const char*, int32_t modeNum, DEVMODEA& mode) {
    log_.push_back(QStringLiteral("EnumDisplaySettingsA(%1)").arg(modeNum));
    if (modeNum != ENUM_CURRENT_SETTINGS && modeNum > 0)
        return 0;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bitsPerPixel;
    mode.dmDisplayFrequency = frequency;
    return 1;
}

int32_t LoggedDisplay::ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) {
    log_.push_back(QStringLiteral("ChangeDisplaySettingsA(%1x%2 %3bpp %4Hz, %5)")
                .arg(mode.dmPelsWidth)
                .arg(mode.dmPelsHeight)
                .arg(mode.dmBitsPerPel)
                .arg(mode.dmDisplayFrequency)
                .arg(flags));
    width = mode.dmPelsWidth;
    height = mode.dmPelsHeight;
    bitsPerPixel = mode.dmBitsPerPel;
    frequency = mode.dmDisplayFrequency;
    return DISP_CHANGE_SUCCESSFUL;
}

ScreenTwips LoggedDisplay::Screen() {
    return {static_cast<float>(width) * 15, static_cast<float>(height) * 15, 15, 15};
}

HWND LoggedTaskBar::FindWindowA(const char* className, const char* windowName) {
    log_.push_back(QStringLiteral("FindWindowA(%1, \"%2\")").arg(className, windowName));
    return 7;
}

int32_t LoggedTaskBar::SetWindowPos(HWND window, HWND, int32_t, int32_t, int32_t, int32_t,
                                    uint32_t flags) {
    log_.push_back(QStringLiteral("SetWindowPos(%1, 0x%2)").arg(window).arg(flags, 0, 16));
    return 1;
}

int32_t LoggedCursor::ShowCursor(bool show) {
    count += show ? 1 : -1;
    log_.push_back(QStringLiteral("ShowCursor(%1) = %2").arg(show ? "true" : "false").arg(count));
    return count;
}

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
    databasePath = dir.filePath(QStringLiteral("db1.mdb"));
    dataAccess = std::make_unique<frmDataAccess>(databasePath);
    questions = std::make_unique<QuestionsAccess>(*dataAccess, random);
    services = std::make_unique<GameServices>(GameServices{
        changeRes, viewTaskBar, cursorRoutines, *dataAccess, *questions, random,
        recordingSoundControls(log)});
}

GameFixture::~GameFixture() {
    if (main)
        main->close();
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
