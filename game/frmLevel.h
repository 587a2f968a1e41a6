#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

class QKeyEvent;
class QPushButton;
namespace Ui {
class frmLevel;
}

// The level dialog: one button per school level. A click stores the level (1 to 3) in
// CurrentLevel and closes the dialog; closed any other way, CurrentLevel keeps its value. Keys do
// what they do in a dialog of push buttons without a cancel button: Tab and the arrows move the
// focus, Space and Enter press the focused button, and Esc does nothing.
class frmLevel : public QDialog {
    Q_OBJECT
public:
    frmLevel(int16_t& CurrentLevel, QWidget* owner);
    ~frmLevel() override;

    std::array<QPushButton*, 3> butLevel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void butLevel_Click(int16_t index);

    std::unique_ptr<Ui::frmLevel> ui_;
    int16_t& CurrentLevel;
};
