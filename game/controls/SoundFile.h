#pragma once

#include <QString>
#include <optional>
#include <vector>

// The samples of a sound file, as floats in [-1, 1] (a float file may go beyond), interleaved
// channel by channel.
struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    qsizetype frames() const { return channels > 0 ? qsizetype(samples.size()) / channels : 0; }
};

// A cue is a few seconds long. Reading stops after its first minute, and after this many
// samples (a minute of 48 kHz stereo), so that no file, however long it is or claims to be,
// costs more than a bounded time and memory.
inline constexpr int kMaxSoundSeconds = 60;
inline constexpr qsizetype kMaxSoundSamples = qsizetype(48000) * 2 * kMaxSoundSeconds;

// Reads the wave file at `path` whole (PCM, float, u-law, A-law, ADPCM: what libsndfile reads).
// A file cut short gives the samples it still holds. Answers nothing for anything else: no
// such file, not a regular file (a folder, a pipe: never waited on), not a RIFF WAVE file, a
// damaged header, no samples, 0 or more than 8 channels, a rate outside 1 to 384 kHz.
std::optional<DecodedSound> readSoundFile(const QString& path);
