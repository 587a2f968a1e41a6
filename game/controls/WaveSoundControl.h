#pragma once

#include "MMControl.h"

#include <memory>

class CuePlayer;
class SoundThread;

// A sound control that plays its wave file: read by libsndfile, played through Qt
// Multimedia's QAudioSink, both on the sound thread. The file name is taken relative to the
// working directory when the control is opened; a backslash counts as a directory separator,
// so ".\Lets Play.wav" names "Lets Play.wav" there.
//
// The commands, none of which blocks or reports anything:
// - "open" loads the file; sent to an open control it changes nothing.
// - "prev" stops the cue and puts it back to its start.
// - "play" plays the cue from its start, also when it was played to its end before or is
//   still playing, so a cue that is sent "open" and "play" again is heard again whole.
//   A control that is not open plays nothing.
// - "close" stops the cue and lets the file go; sent to a closed control it changes nothing.
// - any other command is ignored.
// A file that is missing or cannot be played, or a machine without a sound device, gives no
// sound and no error. A file cut short plays what it holds.
class WaveSoundControl final : public MMControl {
public:
    WaveSoundControl(QString fileName, std::shared_ptr<SoundThread> thread);
    ~WaveSoundControl() override;
    void setCommand(const QString& command) override;

private:
    std::shared_ptr<SoundThread> thread_;
    CuePlayer* player_; // used and deleted on the sound thread only
    bool open_ = false;
};

// Makes the real sound controls of the game, all on one sound thread.
SoundControlFactory waveSoundControls();

// The sound library's entry, found by name once it is loaded (see SoundLibrary.h): stores
// waveSoundControls() in `factory`.
extern "C" void quorvexWaveSoundControls(SoundControlFactory* factory);
inline constexpr const char* WaveSoundControlsEntry = "quorvexWaveSoundControls";
using WaveSoundControlsEntryFunction = void (*)(SoundControlFactory*);
