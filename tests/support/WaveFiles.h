#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Wave files for the sound tests, made byte by byte or by libsndfile.

// `seconds` of a sine of `frequency` hertz at `level` of full scale, the same on every channel,
// interleaved.
std::vector<float> tone(double frequency, double seconds, int rate, int channels = 1,
                        double level = 0.5);

struct WaveChunk {
    QByteArray id; // four characters
    QByteArray body;
};

// A RIFF WAVE file of `chunks` in their order; a chunk of odd size gets its pad byte.
QByteArray riffWave(const std::vector<WaveChunk>& chunks);
// The body of a "fmt " chunk of integer PCM.
QByteArray pcmFormat(int channels, int rate, int bitsPerSample);
// Samples as 16-bit and as 8-bit (unsigned) PCM data.
QByteArray pcm16(const std::vector<float>& samples);
QByteArray pcm8(const std::vector<float>& samples);
// A whole 16-bit PCM wave file.
QByteArray pcm16Wave(const std::vector<float>& samples, int rate, int channels = 1);

// Writes `samples` with libsndfile in `format` (major format | encoding, as sndfile.h has
// them); false when libsndfile cannot.
bool writeSoundFile(const QString& path, const std::vector<float>& samples, int rate, int channels,
                    int format);
bool writeBytes(const QString& path, const QByteArray& bytes);
