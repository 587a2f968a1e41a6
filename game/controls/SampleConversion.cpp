/*
 * Converts decoded float samples into the bytes an audio device takes. One function settles the
 * format; the other walks the output frames, finds each one's place between two input frames,
 * blends the two per channel and writes the result at a moving pointer, so the samples come out
 * interleaved in the order of the loops.
 */
#include "SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

template <typename Sample> void store(char*& out, Sample value) {
    std::memcpy(out, &value, sizeof value);
    out += sizeof value;
}

void storeSample(char*& out, QAudioFormat::SampleFormat format, float value) {
    const double v = std::clamp(double(value), -1.0, 1.0);
    switch (format) {
    case QAudioFormat::UInt8:
        // -1 gives 0, 1 gives 255, and silence gives 127.5, rounded to 128.
        store(out, uint8_t(std::lround((v + 1) * 127.5)));
        break;
    case QAudioFormat::Int16:
        // Scaling by 32767 keeps 1.0 inside the range; -1.0 gives -32767.
        store(out, int16_t(std::lround(v * 32767)));
        break;
    case QAudioFormat::Int32:
        store(out, int32_t(std::llround(v * 2147483647.0)));
        break;
    case QAudioFormat::Float:
        store(out, float(v));
        break;
    case QAudioFormat::Unknown:
    case QAudioFormat::NSampleFormats:
        break;
    }
}

// The value of output channel `channel` at input frame `frame`.
float channelValue(const DecodedSound& sound, qsizetype frame, int channel, int outChannels) {
    const float* samples = sound.samples.data() + frame * sound.channels;
    if (sound.channels == outChannels)
        return samples[channel];
    if (sound.channels == 1)
        return samples[0];
    if (outChannels == 1) {
        float sum = 0;
        for (int c = 0; c < sound.channels; ++c)
            sum += samples[c];
        return sum / float(sound.channels);
    }
    return channel < sound.channels ? samples[channel] : 0.0f;
}

} // namespace

QAudioFormat playbackFormat(const QAudioDevice& device, int sampleRate, int channels) {
    QAudioFormat own;
    own.setSampleRate(sampleRate);
    own.setChannelCount(channels);
    own.setSampleFormat(QAudioFormat::Int16);
    return device.isFormatSupported(own) ? own : device.preferredFormat();
}

QByteArray toDeviceSamples(const DecodedSound& sound, const QAudioFormat& format) {
    const int outChannels = format.channelCount();
    const qsizetype inFrames = sound.frames();
    // An unknown format has no bytes per sample and ends here. The other tests guard the divisions
    // and the inFrames - 1 below.
    if (format.bytesPerSample() <= 0 || outChannels <= 0 || format.sampleRate() <= 0 ||
        sound.sampleRate <= 0 || inFrames == 0)
        return {};
    // Input frames per output frame; output frame k samples the input at k * step.
    const double step = double(sound.sampleRate) / format.sampleRate();
    // Four frames at 22050 Hz played at 44100 Hz: step is 0.5, so 3 / 0.5 + 1 = 7 frames, at 0,
    // 0.5 and so on up to 3, the last input frame.
    const auto outFrames = qsizetype(std::floor(double(inFrames - 1) / step)) + 1;
    // The buffer starts uninitialised, so the loops must write exactly this many bytes.
    QByteArray bytes(outFrames * outChannels * format.bytesPerSample(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype k = 0; k < outFrames; ++k) {
        const double at = double(k) * step;
        const auto frame = std::min(qsizetype(at), inFrames - 1);
        // The last frame has no successor and blends with itself.
        const qsizetype next = std::min(frame + 1, inFrames - 1);
        const auto weight = float(at - double(frame));
        for (int c = 0; c < outChannels; ++c) {
            const float here = channelValue(sound, frame, c, outChannels);
            const float there = channelValue(sound, next, c, outChannels);
            storeSample(out, format.sampleFormat(), here + (there - here) * weight);
        }
    }
    return bytes;
}
