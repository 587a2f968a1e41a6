/*
 * Hands out sound controls at once while the means to play them is still being loaded on another
 * thread. The controls and their factory share one state, in which commands queue until the load's
 * result arrives through the event loop. Then each control gets its playing counterpart, the queue
 * is replayed in order, and later commands pass straight through. The shared state is used on the
 * application's thread, so it has no lock.
 */
#include "DeferredSoundControls.h"

#include <QCoreApplication>
#include <algorithm>
#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace {

class DeferredSoundControl;

// What the controls of one factory share with the load.
struct Deferred {
    bool loaded = false;
    SoundControlFactory playing;                 // the loaded factory; empty if nothing loaded
    std::vector<DeferredSoundControl*> controls; // alive, in the order made
    std::vector<std::pair<DeferredSoundControl*, QString>> sentBefore; // in the order sent
    // Comes from std::async, so destroying it waits for the load to finish.
    std::future<void> loading;

    void Loaded(const SoundControlsMaker& maker);
};

class DeferredSoundControl final : public MMControl {
public:
    DeferredSoundControl(std::shared_ptr<Deferred> deferred, QString name, QString fileName)
        : MMControl(std::move(fileName)), deferred_(std::move(deferred)), name_(std::move(name)) {
        deferred_->controls.push_back(this);
        if (deferred_->loaded)
            MakePlaying();
    }

    // Takes its pointer out of both lists, so that Loaded never reaches a destroyed control.
    ~DeferredSoundControl() override {
        auto& controls = deferred_->controls;
        controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
        auto& sent = deferred_->sentBefore;
        sent.erase(std::remove_if(sent.begin(), sent.end(),
                                  [this](const auto& command) { return command.first == this; }),
                   sent.end());
    }

    void setCommand(const QString& command) override {
        if (!deferred_->loaded)
            deferred_->sentBefore.emplace_back(this, command);
        else if (playing_)
            playing_->setCommand(command);
    }

    // With no loaded factory playing_ stays null, and setCommand drops the commands.
    void MakePlaying() {
        if (deferred_->playing)
            playing_ = deferred_->playing(name_, FileName());
    }

private:
    std::shared_ptr<Deferred> deferred_;
    QString name_;
    std::unique_ptr<MMControl> playing_;
};

void Deferred::Loaded(const SoundControlsMaker& maker) {
    // Set before the replay below; otherwise setCommand would put the commands back in the queue.
    loaded = true;
    if (maker)
        playing = maker();
    for (DeferredSoundControl* control : controls)
        control->MakePlaying();
    for (const auto& [control, command] : std::exchange(sentBefore, {}))
        control->setCommand(command);
}

} // namespace

SoundControlFactory deferredSoundControls(std::function<SoundControlsMaker()> load) {
    auto deferred = std::make_shared<Deferred>();
    // The thread holds only a weak pointer: once the factory and all its controls are gone, a late
    // result is ignored.
    deferred->loading = std::async(
        std::launch::async, [load = std::move(load), weak = std::weak_ptr<Deferred>(deferred)] {
            const SoundControlsMaker maker = load();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak, maker] {
                    if (const auto deferred = weak.lock())
                        deferred->Loaded(maker);
                },
                Qt::QueuedConnection);
        });
    return [deferred](const QString& name, const QString& fileName) -> std::unique_ptr<MMControl> {
        return std::make_unique<DeferredSoundControl>(deferred, name, fileName);
    };
}
