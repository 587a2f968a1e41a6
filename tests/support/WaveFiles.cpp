/*
 * Builds sine samples and turns them into wave files, either assembled in memory as RIFF chunks or
 * written by libsndfile. The in-memory path encodes the samples, wraps them in chunks and puts the
 * RIFF header in front, with each number in little-endian order whatever the host uses.
 */
#include "WaveFiles.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <numbers>
#include <sndfile.h>

namespace {

void append16(QByteArray& bytes, uint16_t value) {
    char b[2];
    qToLittleEndian(value, b);
    bytes.append(b, 2);
}

void append32(QByteArray& bytes, uint32_t value) {
    char b[4];
    qToLittleEndian(value, b);
    bytes.append(b, 4);
}

} // namespace

std::vector<float> tone(double frequency, double seconds, int rate, int channels, double level) {
    // Rounds to whole frames: 0.5 s at 22050 Hz gives 11025 frames, and twice as many samples in
    // stereo.
    const auto frames = std::size_t(std::lround(seconds * rate));
    std::vector<float> samples;
    samples.reserve(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value =
            float(level * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
        samples.insert(samples.end(), std::size_t(channels), value);
    }
    return samples;
}

QByteArray riffWave(const std::vector<WaveChunk>& chunks) {
    QByteArray body = "WAVE";
    for (const WaveChunk& chunk : chunks) {
        body += chunk.id;
        // The recorded size leaves out the pad byte: a body of 3 bytes records 3 but takes up 4,
        // which keeps the next chunk on an even offset.
        append32(body, uint32_t(chunk.body.size()));
        body += chunk.body;
        if (chunk.body.size() % 2 != 0)
            body += '\0';
    }
    QByteArray file = "RIFF";
    // This size counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size itself.
    append32(file, uint32_t(body.size()));
    return file + body;
}

QByteArray pcmFormat(int channels, int rate, int bitsPerSample) {
    QByteArray body;
    // Bytes per frame: stereo at 16 bits gives 4, and so 176400 bytes per second at 44100 Hz.
    const int blockAlign = channels * bitsPerSample / 8;
    // Format tag 1 is integer PCM.
    append16(body, 1);
    append16(body, uint16_t(channels));
    append32(body, uint32_t(rate));
    append32(body, uint32_t(rate * blockAlign));
    append16(body, uint16_t(blockAlign));
    append16(body, uint16_t(bitsPerSample));
    return body;
}

// Expects samples from -1 to 1, which become -32767 to 32767; -32768 is not used.
QByteArray pcm16(const std::vector<float>& samples) {
    QByteArray bytes;
    for (const float s : samples)
        append16(bytes, uint16_t(int16_t(std::lround(s * 32767))));
    return bytes;
}

// Shifts the range to unsigned: -1 becomes 0, silence 128 (127.5 rounded up) and 1 becomes 255.
QByteArray pcm8(const std::vector<float>& samples) {
    QByteArray bytes;
    for (const float s : samples)
        bytes += char(uint8_t(std::lround((s + 1) * 127.5)));
    return bytes;
}

QByteArray pcm16Wave(const std::vector<float>& samples, int rate, int channels) {
    return riffWave({{"fmt ", pcmFormat(channels, rate, 16)}, {"data", pcm16(samples)}});
}

bool writeSoundFile(const QString& path, const std::vector<float>& samples, int rate, int channels,
                    int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    // libsndfile counts frames, not samples, so an incomplete last frame is left out.
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    // Closing comes first in the expression so that the file is closed even after a short write.
    return sf_close(file) == 0 && written;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
