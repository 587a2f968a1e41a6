#pragma once

#include "CallLog.h"
#include "MMControl.h"

#include <QString>

// Stands in for a sound control where no sound can be heard: every command sent is added to
// the shared call journal as "name:command" (e.g. "sndNew:open"), in the order sent.
class RecordingSoundControl final : public MMControl {
public:
    RecordingSoundControl(QString name, QString fileName, CallLog& log)
        : MMControl(std::move(fileName)), name_(std::move(name)), log_(log) {}

    void setCommand(const QString& command) override {
        log_.add((name_ + u':' + command).toStdString());
    }

private:
    QString name_;
    CallLog& log_;
};

// Makes recording sound controls that all write to `log`, which must outlive them.
inline SoundControlFactory recordingSoundControls(CallLog& log) {
    return [&log](const QString& name, const QString& fileName) -> std::unique_ptr<MMControl> {
        return std::make_unique<RecordingSoundControl>(name, fileName, log);
    };
}
