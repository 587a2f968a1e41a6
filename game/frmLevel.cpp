#include "frmLevel.h"

#include "Colours.h"
#include "ui_frmLevel.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr float TwipsPerInch = 1440;

} // namespace

frmLevel::frmLevel(int16_t& currentLevel, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::frmLevel>()), CurrentLevel(currentLevel) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    QPalette navy = palette();
    navy.setColor(QPalette::Window, fromBgr(ColourIdle));
    setPalette(navy);
    setAutoFillBackground(true);
    butLevel = {ui_->butLevel_0, ui_->butLevel_1, ui_->butLevel_2};
    for (int16_t index = 0; index < 3; ++index)
        connect(butLevel[index], &QPushButton::clicked, this,
                [this, index] { butLevel_Click(index); });
    butLevel[0]->setFocus();
    Load();
}

frmLevel::~frmLevel() = default;

void frmLevel::Load() {
    // Centred in twips, as single-precision halves; the window system places it on whole pixels.
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const float twipsPerPixelX = TwipsPerInch / static_cast<float>(screen->logicalDotsPerInchX());
    const float twipsPerPixelY = TwipsPerInch / static_cast<float>(screen->logicalDotsPerInchY());
    const QRect area = screen->geometry();
    const float screenWidth = static_cast<float>(area.width()) * twipsPerPixelX;
    const float screenHeight = static_cast<float>(area.height()) * twipsPerPixelY;
    const float width = static_cast<float>(this->width()) * twipsPerPixelX;
    const float height = static_cast<float>(this->height()) * twipsPerPixelY;
    const float left = (screenWidth - width) / 2.0f;
    const float top = (screenHeight - height) / 2.0f;
    move(area.x() + qRound(left / twipsPerPixelX), area.y() + qRound(top / twipsPerPixelY));
}

void frmLevel::butLevel_Click(int16_t index) {
    CurrentLevel = static_cast<int16_t>(index + 1);
    accept();
}
