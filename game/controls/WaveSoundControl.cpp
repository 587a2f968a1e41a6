/*
 * Turns command strings into work posted to the sound thread, where the player is used; open_
 * stays on the caller's side and follows the commands sent, not whether the file loaded.
 */
#include "WaveSoundControl.h"

#include "CuePlayer.h"
#include "SoundThread.h"

#include <QDir>

WaveSoundControl::WaveSoundControl(QString fileName, std::shared_ptr<SoundThread> thread)
    : MMControl(std::move(fileName)), thread_(std::move(thread)), player_(new CuePlayer) {}

WaveSoundControl::~WaveSoundControl() {
    // Queued behind earlier work that still holds the raw pointer; thread_ is released after this,
    // so the thread outlasts the post.
    thread_->post([player = player_](SoundThread::Output&) { delete player; });
}

void WaveSoundControl::setCommand(const QString& command) {
    CuePlayer* player = player_;
    if (command == u"open") {
        if (open_)
            return;
        QString path = FileName();
        path.replace(u'\\', u'/');
        // Resolved here, so a later change of working directory does not affect the queued load.
        path = QDir::current().absoluteFilePath(path);
        thread_->post([player, path](SoundThread::Output&) { player->load(path); });
        open_ = true;
    } else if (command == u"prev") {
        thread_->post([player](SoundThread::Output&) { player->rewind(); });
    } else if (command == u"play") {
        if (!open_)
            return;
        // The device is asked for inside the work because finding it may wait for the sound
        // server.
        thread_->post(
            [player](SoundThread::Output& output) { player->playFromStart(output.device()); });
    } else if (command == u"close") {
        if (!open_)
            return;
        thread_->post([player](SoundThread::Output&) { player->unload(); });
        open_ = false;
    }
}

SoundControlFactory waveSoundControls() {
    return [thread = std::make_shared<SoundThread>()](
               const QString&, const QString& fileName) -> std::unique_ptr<MMControl> {
        return std::make_unique<WaveSoundControl>(fileName, thread);
    };
}

void quorvexWaveSoundControls(SoundControlFactory* factory) {
    *factory = waveSoundControls();
}
