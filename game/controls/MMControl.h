#pragma once

#include <QString>
#include <functional>
#include <memory>

// A sound control: names one wave file and takes the commands "open", "prev", "play" and
// "close" through its Command property. No command blocks or reports a result.
class MMControl {
public:
    virtual ~MMControl() = default;
    const QString& FileName() const { return fileName_; }
    virtual void setCommand(const QString& command) = 0;

protected:
    explicit MMControl(QString fileName) : fileName_(std::move(fileName)) {}

private:
    QString fileName_;
};

// Makes the sound control named `name` (e.g. "sndNew") for `fileName`.
using SoundControlFactory =
    std::function<std::unique_ptr<MMControl>(const QString& name, const QString& fileName)>;
