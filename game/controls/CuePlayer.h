#pragma once

#include "SoundFile.h"

#include <QAudioDevice>
#include <QString>
#include <memory>
#include <optional>

class QAudioSink;
class QBuffer;

// What one sound control holds on the sound thread: the samples of its file, and the sink
// that plays them on the device. Used on the sound thread only.
class CuePlayer {
public:
    CuePlayer();
    ~CuePlayer();
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Reads the file; one that cannot be read leaves nothing to play.
    void load(const QString& path);
    // Plays the samples on `device` from their start, cutting off any playing.
    void playFromStart(const QAudioDevice& device);
    // Stops playing and goes back to the start.
    void rewind();
    // Stops playing and lets the samples go.
    void unload();

private:
    std::optional<DecodedSound> sound_;
    QAudioDevice device_; // the device that `buffer_` and `sink_` were made for
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_; // reads `buffer_`, so it goes first
};
