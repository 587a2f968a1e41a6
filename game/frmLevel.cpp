#include "frmLevel.h"

#include "Colours.h"
#include "DisplayMode.h"
#include "ui_frmLevel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

frmLevel::frmLevel(int16_t& currentLevel, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::frmLevel>()), CurrentLevel(currentLevel) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    SetBackground(*this, ColourIdle);
    butLevel = {ui_->butLevel_0, ui_->butLevel_1, ui_->butLevel_2};
    for (int16_t index = 0; index < 3; ++index)
        connect(butLevel[index], &QPushButton::clicked, this,
                [this, index] { butLevel_Click(index); });
    butLevel[0]->setFocus();
    Load();
}

frmLevel::~frmLevel() = default;

void frmLevel::Load() {
    // Centred on the primary monitor in twips, as single-precision halves; the window system
    // places it on whole pixels.
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    const ScreenTwips twips = screenTwips(area.size());
    const float width = static_cast<float>(this->width()) * twips.twipsPerPixelX;
    const float height = static_cast<float>(this->height()) * twips.twipsPerPixelY;
    const float left = (twips.widthTwips - width) / 2.0f;
    const float top = (twips.heightTwips - height) / 2.0f;
    move(area.x() + qRound(left / twips.twipsPerPixelX),
         area.y() + qRound(top / twips.twipsPerPixelY));
}

void frmLevel::keyPressEvent(QKeyEvent* event) {
    // QDialog rejects on Esc; with no cancel button there is nothing for Esc to press.
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

void frmLevel::butLevel_Click(int16_t index) {
    CurrentLevel = static_cast<int16_t>(index + 1);
    accept();
}
