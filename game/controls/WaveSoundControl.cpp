#include "WaveSoundControl.h"

#include <QDir>
#include <QUrl>

WaveSoundControl::WaveSoundControl(QString fileName) : MMControl(std::move(fileName)) {}

void WaveSoundControl::setCommand(const QString& command) {
    if (command == u"open") {
        if (open_)
            return;
        QString path = FileName();
        path.replace(u'\\', u'/');
        effect_.setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(path)));
        open_ = true;
    } else if (command == u"prev") {
        effect_.stop();
    } else if (command == u"play") {
        if (!open_)
            return;
        effect_.stop();
        effect_.play();
    } else if (command == u"close") {
        if (!open_)
            return;
        effect_.stop();
        effect_.setSource(QUrl());
        open_ = false;
    }
}

SoundControlFactory waveSoundControls() {
    return [](const QString&, const QString& fileName) -> std::unique_ptr<MMControl> {
        return std::make_unique<WaveSoundControl>(fileName);
    };
}
