// Samples made ready for a device that does not take the file's own rate, channels or sample
// format.
#include "SampleConversion.h"
#include "WaveFiles.h"
#include "ZeroCrossings.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Values that describe no playable format, such as a rate of 0 or Unknown, are set as given; the
// last test of these conversions relies on that.
QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sampleFormat) {
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sampleFormat);
    return f;
}

// The bytes read back as floats, interleaved as they are.
std::vector<float> readBack(const QByteArray& bytes, const QAudioFormat& f) {
    std::vector<float> samples;
    // The step through the bytes is this size, so f must name a known sample format. Bytes at the
    // end that do not fill a sample are left out.
    const int size = f.bytesPerSample();
    for (qsizetype at = 0; at + size <= bytes.size(); at += size) {
        const char* p = bytes.constData() + at;
        switch (f.sampleFormat()) {
        case QAudioFormat::UInt8:
            // Maps 0 to -1 and 255 to 1. No byte gives exactly 0: 127 and 128 lie about 0.004 to
            // either side, so a silent channel of bytes would not pass a check for exact zero.
            samples.push_back((uint8_t(*p) - 127.5f) / 127.5f);
            break;
        case QAudioFormat::Int16: {
            int16_t v;
            // Copied rather than cast, because nothing guarantees that p is aligned for a 16-bit
            // read.
            std::memcpy(&v, p, 2);
            samples.push_back(float(v) / 32767);
            break;
        }
        case QAudioFormat::Int32: {
            int32_t v;
            std::memcpy(&v, p, 4);
            // The division is done in double because a float cannot hold 2147483647 exactly.
            samples.push_back(float(double(v) / 2147483647.0));
            break;
        }
        case QAudioFormat::Float: {
            float v;
            std::memcpy(&v, p, 4);
            samples.push_back(v);
            break;
        }
        default:
            break;
        }
    }
    return samples;
}

DecodedSound sound(std::vector<float> samples, int rate, int channels) {
    return DecodedSound{rate, channels, std::move(samples)};
}

// One row of the table: the file's rate and channels, and the device format they are turned into.
struct Conversion {
    const char* name;
    int fromRate;
    int fromChannels;
    QAudioFormat to;
};

void PrintTo(const Conversion& conversion, std::ostream* out) {
    *out << conversion.name;
}

class ConvertedTone : public testing::TestWithParam<Conversion> {};

// One second of 440 Hz at half scale on every channel of the file.
TEST_P(ConvertedTone, KeepsItsPitchLengthAndLevelOnTheChannelsThatCarryIt) {
    const Conversion& c = GetParam();
    const DecodedSound in =
        sound(tone(440, 1, c.fromRate, c.fromChannels), c.fromRate, c.fromChannels);
    const QByteArray bytes = toDeviceSamples(in, c.to);
    const int channels = c.to.channelCount();
    // The output must consist of whole frames, or the frame count and the channel indexes below
    // would be off.
    ASSERT_EQ(bytes.size() % (channels * c.to.bytesPerSample()), 0);
    const std::vector<float> out = readBack(bytes, c.to);
    const auto frames = qsizetype(out.size()) / channels;
    // The length may differ by the output frames that one input frame covers, plus one: 3 frames
    // from 22050 to 44100 Hz, but just over 1 from 48000 to 8000 Hz.
    EXPECT_NEAR(double(frames), c.to.sampleRate(), c.to.sampleRate() / double(c.fromRate) + 1);

    for (int channel = 0; channel < channels; ++channel) {
        // A mono file goes to every channel and a mono device gets a mix of all of them; otherwise
        // channels pair up by index. From stereo to six channels, 0 and 1 carry the tone and 2 to
        // 5 must be exactly silent.
        const bool carries = c.fromChannels == 1 || channels == 1 || channel < c.fromChannels;
        float peak = 0;
        for (qsizetype k = 0; k < frames; ++k)
            peak = std::max(peak, std::abs(out[std::size_t(k * channels + channel)]));
        if (!carries) {
            EXPECT_EQ(peak, 0.0f) << "channel " << channel;
            continue;
        }
        // The same tone is on every channel of the file, so mixing down by the mean keeps the peak
        // at 0.5, where a plain sum of two channels would double it.
        EXPECT_NEAR(peak, 0.5, 0.02) << "channel " << channel;
        // Reads one channel by starting at its index and stepping by the channel count. The pitch
        // is worked out at the device's rate, so samples copied from 22050 to 44100 Hz without
        // resampling would measure 880 Hz.
        EXPECT_NEAR(zeroCrossingFrequency(out, std::size_t(channel), out.size(),
                                          std::size_t(channels), c.to.sampleRate()),
                    440, 5)
            << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ConvertedTone,
    testing::Values(
        Conversion{"Unchanged", 22050, 1, format(22050, 1, QAudioFormat::Int16)},
        Conversion{"RateDoubled", 22050, 1, format(44100, 1, QAudioFormat::Int16)},
        Conversion{"RateFromCdToDvd", 44100, 2, format(48000, 2, QAudioFormat::Int16)},
        Conversion{"RateDown", 48000, 1, format(8000, 1, QAudioFormat::Int16)},
        Conversion{"MonoToStereo", 22050, 1, format(44100, 2, QAudioFormat::Float)},
        Conversion{"StereoToMono", 44100, 2, format(44100, 1, QAudioFormat::Int32)},
        Conversion{"StereoToSixChannels", 48000, 2, format(48000, 6, QAudioFormat::Int16)},
        Conversion{"SixChannelsToStereo", 48000, 6, format(48000, 2, QAudioFormat::Int16)},
        Conversion{"ToUnsignedBytes", 11025, 1, format(22050, 2, QAudioFormat::UInt8)}),
    [](const auto& info) { return std::string(info.param.name); });

struct Encoded {
    QAudioFormat::SampleFormat format;
    // 64-bit integers hold the results of every format tried, with floats given in thousandths.
    std::vector<int64_t> values; // of -2, -1, -0.5, 0, 0.5, 1, 1.5: clipped beyond full scale
};

class SampleFormat : public testing::TestWithParam<Encoded> {};

TEST_P(SampleFormat, HoldsFullScaleAndClipsBeyondIt) {
    const QAudioFormat f = format(8000, 1, GetParam().format);
    // The rates are equal and both sides are mono, so each input value gives one output sample and
    // only the encoding is tested.
    const QByteArray bytes = toDeviceSamples(sound({-2, -1, -0.5, 0, 0.5, 1, 1.5}, 8000, 1), f);
    ASSERT_EQ(bytes.size(), 7 * f.bytesPerSample());
    std::vector<int64_t> values;
    for (qsizetype at = 0; at < bytes.size(); at += f.bytesPerSample()) {
        const char* p = bytes.constData() + at;
        int16_t i16;
        int32_t i32;
        float f32;
        switch (GetParam().format) {
        case QAudioFormat::UInt8:
            values.push_back(uint8_t(*p));
            break;
        case QAudioFormat::Int16:
            std::memcpy(&i16, p, 2);
            values.push_back(i16);
            break;
        case QAudioFormat::Int32:
            std::memcpy(&i32, p, 4);
            values.push_back(i32);
            break;
        default:
            std::memcpy(&f32, p, 4);
            // Rounds to whole thousandths, so that floats can be compared exactly with the
            // integers of the table.
            values.push_back(std::lround(f32 * 1000));
            break;
        }
    }
    EXPECT_EQ(values, GetParam().values);
}

// Values are rounded to the nearest step. For bytes, 0.5 gives 127.5 + 63.75 = 191.25, so 191, and
// -0.5 gives 63.75, so 64. For 16 bits, 0.5 * 32767 = 16383.5 becomes 16384. The signed formats
// are symmetric: -1 gives -32767, and -32768 is not used even for values clipped from -2.
INSTANTIATE_TEST_SUITE_P(
    Formats, SampleFormat,
    testing::Values(Encoded{QAudioFormat::UInt8, {0, 0, 64, 128, 191, 255, 255}},
                    Encoded{QAudioFormat::Int16, {-32767, -32767, -16384, 0, 16384, 32767, 32767}},
                    Encoded{QAudioFormat::Int32,
                            {-2147483647, -2147483647, -1073741824, 0, 1073741824, 2147483647,
                             2147483647}},
                    Encoded{QAudioFormat::Float, {-1000, -1000, -500, 0, 500, 1000, 1000}}));

TEST(SampleConversion, AMonoDeviceGetsTheMeanOfTheChannels) {
    // Two stereo frames: (0.5 - 0.25) / 2 = 0.125 and (1 + 0) / 2 = 0.5. These values are exact in
    // binary, so the check can use plain equality.
    const QByteArray bytes = toDeviceSamples(sound({0.5f, -0.25f, 1.0f, 0.0f}, 8000, 2),
                                             format(8000, 1, QAudioFormat::Float));
    EXPECT_EQ(readBack(bytes, format(8000, 1, QAudioFormat::Float)),
              (std::vector<float>{0.125f, 0.5f}));
}

TEST(SampleConversion, ARaisedRateInterpolatesBetweenFrames) {
    // 8 kHz to 12 kHz: output frames fall at 0, 2/3, 4/3 and 2 input frames.
    const QByteArray bytes =
        toDeviceSamples(sound({0.0f, 0.3f, 0.6f}, 8000, 1), format(12000, 1, QAudioFormat::Float));
    const std::vector<float> out = readBack(bytes, format(12000, 1, QAudioFormat::Float));
    // Output frame 3 falls on the last input frame, and a fifth would lie beyond it. Frame 1 is
    // two thirds of the way from 0 to 0.3, which is 0.2, and frame 2 a third of the way from 0.3
    // to 0.6, which is 0.4.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    EXPECT_FLOAT_EQ(out[2], 0.4f);
    EXPECT_FLOAT_EQ(out[3], 0.6f);
}

TEST(SampleConversion, AFormatWithoutSamplesGetsNoBytes) {
    const DecodedSound in = sound({0.5f, 0.5f}, 8000, 1);
    // An unknown sample format, a rate of 0, no channels and a sound without samples each give an
    // empty array on their own, the other values being valid.
    EXPECT_TRUE(toDeviceSamples(in, format(8000, 1, QAudioFormat::Unknown)).isEmpty());
    EXPECT_TRUE(toDeviceSamples(in, format(0, 1, QAudioFormat::Int16)).isEmpty());
    EXPECT_TRUE(toDeviceSamples(in, format(8000, 0, QAudioFormat::Int16)).isEmpty());
    EXPECT_TRUE(
        toDeviceSamples(sound({}, 8000, 1), format(8000, 1, QAudioFormat::Int16)).isEmpty());
}

} // namespace
