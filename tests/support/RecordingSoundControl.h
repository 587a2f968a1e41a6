#pragma once

#include "MMControl.h"

#include <QString>
#include <vector>

// Stands in for a sound control where no sound can be heard: every command sent is
// appended to one shared log as "name:command" (e.g. "sndNew:open"), in the order sent.
class RecordingSoundControl final : public MMControl {
public:
    RecordingSoundControl(QString name, QString fileName, std::vector<QString>& log)
        : MMControl(std::move(fileName)), name_(std::move(name)), log_(log) {}

    void setCommand(const QString& command) override { log_.push_back(name_ + u':' + command); }

private:
    QString name_;
    std::vector<QString>& log_;
};

// Makes recording sound controls that all write to `log`, which must outlive them.
inline SoundControlFactory recordingSoundControls(std::vector<QString>& log) {
    return [&log](const QString& name, const QString& fileName) -> std::unique_ptr<MMControl> {
        return std::make_unique<RecordingSoundControl>(name, fileName, log);
    };
}
