#pragma once

#include "MMControl.h"

#include <QSoundEffect>

// A sound control that plays its wave file through Qt Multimedia. The file name is taken
// relative to the working directory when the control is opened; a backslash counts as a
// directory separator, so ".\Lets Play.wav" names "Lets Play.wav" there.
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
// sound and no error.
class WaveSoundControl final : public MMControl {
public:
    explicit WaveSoundControl(QString fileName);
    void setCommand(const QString& command) override;

private:
    QSoundEffect effect_;
    bool open_ = false;
};

// Makes the real sound controls of the game.
SoundControlFactory waveSoundControls();
