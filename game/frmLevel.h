#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

class QPushButton;
namespace Ui {
class frmLevel;
}

// The level dialog: one button per school level. A click stores the level (1 to 3) in
// CurrentLevel and closes the dialog; closed any other way, CurrentLevel keeps its value.
class frmLevel : public QDialog {
    Q_OBJECT
public:
    frmLevel(int16_t& CurrentLevel, QWidget* owner);
    ~frmLevel() override;

    std::array<QPushButton*, 3> butLevel;

private:
    void Load();
    void butLevel_Click(int16_t index);

    std::unique_ptr<Ui::frmLevel> ui_;
    int16_t& CurrentLevel;
};
