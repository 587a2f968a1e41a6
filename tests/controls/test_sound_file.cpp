// Reading wave files: every encoding libsndfile writes in a wave file, and damaged files of
// every kind, which give the samples they still hold or nothing, and never wait.
#include "SoundFile.h"
#include "WaveFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Gives each test its own temporary folder, which is deleted with the fixture, so files of the
// same name cannot meet across tests.
class SoundFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Returns the path so that the call can sit inside readSoundFile(...). The check is an EXPECT
    // because GoogleTest's ASSERT macros work only in functions returning void.
    QString write(const QByteArray& bytes, const QString& name = "cue.wav") const {
        EXPECT_TRUE(writeBytes(path(name), bytes));
        return path(name);
    }

private:
    QTemporaryDir dir_;
};

// The root mean square of the difference over the frames both hold.
double rmsDifference(const std::vector<float>& a, const std::vector<float>& b) {
    // Samples beyond the shorter vector are ignored, so callers must check the lengths themselves.
    const std::size_t n = std::min(a.size(), b.size());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    // With nothing to compare the result is 1.0, above every tolerance used here, so an empty read
    // cannot pass as a perfect one.
    return n ? std::sqrt(sum / double(n)) : 1.0;
}

struct Encoding {
    const char* name;
    int format;
    int rate;
    int channels;
    double tolerance; // root mean square error allowed, as a share of full scale
};

void PrintTo(const Encoding& encoding, std::ostream* out) {
    *out << encoding.name;
}

class EncodedTone : public SoundFileTest, public testing::WithParamInterface<Encoding> {};

TEST_P(EncodedTone, IsReadAsTheToneItHolds) {
    const Encoding& e = GetParam();
    const std::vector<float> original = tone(440, 0.5, e.rate, e.channels);
    // Writes the tone in the encoding under test; if that fails there is no file to read, so the
    // test stops.
    ASSERT_TRUE(writeSoundFile(path("cue.wav"), original, e.rate, e.channels, e.format))
        << sf_strerror(nullptr);

    const std::optional<DecodedSound> sound = readSoundFile(path("cue.wav"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, e.rate);
    EXPECT_EQ(sound->channels, e.channels);
    const qsizetype frames = qsizetype(original.size()) / e.channels;
    // Block codings fill their last block.
    EXPECT_GE(sound->frames(), frames);
    // Allows up to 2048 frames of padding from a block coding. rmsDifference leaves that tail out,
    // as the original has nothing to set against it.
    EXPECT_LE(sound->frames(), frames + 2048);
    EXPECT_LT(rmsDifference(sound->samples, original), e.tolerance);
}

// The tolerances follow the precision of each coding. An 8-bit step is 1/128, so rounding is off
// by at most about 0.0039, within 0.005. The lossy ADPCM codings get 0.03, and 24-bit and wider
// ones 1e-6 or less.
INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodedTone,
    testing::Values(Encoding{"Pcm16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 1e-4},
                    Encoding{"Pcm8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 0.005},
                    Encoding{"Pcm24Stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 1e-6},
                    Encoding{"Pcm32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 44100, 1, 1e-6},
                    Encoding{"FloatStereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, 1e-7},
                    Encoding{"Double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 16000, 1, 1e-7},
                    Encoding{"MuLaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, 0.01},
                    Encoding{"ALaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 1, 0.01},
                    Encoding{"ImaAdpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 0.03},
                    Encoding{"ImaAdpcmStereo", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 11025, 2, 0.03},
                    Encoding{"MsAdpcm", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 22050, 1, 0.03},
                    Encoding{"WaveExtensibleSixChannels", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000,
                             6, 1e-4},
                    Encoding{"Rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 22050, 1, 1e-4}),
    [](const auto& info) { return std::string(info.param.name); });

// A 16-bit mono tone of 4000 frames at 8 kHz: 44 bytes of header, then 8000 of samples.
const std::vector<float> kTone = tone(440, 0.5, 8000);
// Built from kTone, which must stay defined above it: globals of one source file are initialised
// in the order they appear.
const QByteArray kToneFile = pcm16Wave(kTone, 8000);

// Bytes as written, zeros included.
template <std::size_t N> QByteArray raw(const char (&text)[N]) {
    // N counts the zero that ends every literal, so it is taken off: "odd" has N = 4 and gives 3
    // bytes. Passing the length keeps the zeros inside, where a plain conversion would stop at the
    // first one.
    return QByteArray(text, N - 1);
}

QByteArray cut(qsizetype bytes) {
    return kToneFile.left(bytes);
}

// Overwrites four header bytes in a copy of the good file, low byte first. Offset 4 holds the RIFF
// size and 40 the data size. Offset 20 holds two 16-bit fields, so 0x00011234 sets the encoding to
// 0x1234 and leaves the channel count at 1.
QByteArray withField32(qsizetype at, uint32_t value) {
    QByteArray bytes = kToneFile;
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// Only the format chunk changes. The samples stay those of the good tone, so a refusal can only be
// due to the channel count or the rate.
QByteArray withFormat(int channels, int rate) {
    return riffWave({{"fmt ", pcmFormat(channels, rate, 16)}, {"data", pcm16(kTone)}});
}

struct Damage {
    const char* name;
    QByteArray bytes;
    qsizetype frames; // read from it; 0: nothing to play
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedFile : public SoundFileTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, GivesTheSamplesItStillHoldsOrNothing) {
    const std::optional<DecodedSound> sound = readSoundFile(write(GetParam().bytes));
    // Files with nothing to play must give no sound at all, rather than a sound with zero frames.
    if (GetParam().frames == 0) {
        // The message is put together only when the check fails, which is when there is a sound to
        // ask for its frames.
        EXPECT_FALSE(sound) << "read " << sound->frames() << " frames";
        return;
    }
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->sampleRate, 8000);
    ASSERT_EQ(sound->frames(), GetParam().frames);
    // Compares with the start of the full tone, so the frames that survive a cut must be the first
    // ones, in place and undamaged.
    EXPECT_LT(rmsDifference(sound->samples, kTone), 1e-4);
}

// The cuts count from the 44-byte header with 2 bytes per sample: 45 leaves half a sample and so
// nothing, 47 leaves 3 bytes and so one frame, and one byte short of the end leaves 3999. A size
// field that promises more than the file holds is no reason to refuse it; all 4000 frames are
// read. Nine channels and rates of 0, 500 and 400000 Hz are refused although samples are present.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFile,
    testing::Values(
        Damage{"Empty", {}, 0}, Damage{"RiffMarkOnly", cut(4), 0},
        Damage{"CutInTheRiffHeader", cut(10), 0}, Damage{"CutInTheFormatChunk", cut(30), 0},
        Damage{"CutBeforeTheDataChunk", cut(36), 0}, Damage{"CutInTheDataHeader", cut(40), 0},
        Damage{"HeaderOnly", cut(44), 0}, Damage{"CutInTheFirstSample", cut(45), 0},
        Damage{"CutAfterOneSample", cut(46), 1}, Damage{"CutInTheSecondSample", cut(47), 1},
        Damage{"CutAtAQuarter", cut(44 + 2000), 1000}, Damage{"CutInHalf", cut(44 + 4000), 2000},
        Damage{"LastByteMissing", cut(kToneFile.size() - 1), 3999},
        Damage{"DataSizeBeyondTheFile", withField32(40, 0x7ffffff0), 4000},
        Damage{"DataSizeOfFourGigabytes", withField32(40, 0xffffffff), 4000},
        Damage{"RiffSizeBeyondTheFile", withField32(4, 0x7ffffff0), 4000},
        Damage{"NoFormatChunk", riffWave({{"data", pcm16(kTone)}}), 0},
        Damage{"NoDataChunk", riffWave({{"fmt ", pcmFormat(1, 8000, 16)}}), 0},
        Damage{"NoChannels", withFormat(0, 8000), 0},
        Damage{"NineChannels", withFormat(9, 8000), 0}, Damage{"RateZero", withFormat(1, 0), 0},
        Damage{"RateOf500Hz", withFormat(1, 500), 0},
        Damage{"RateOf400kHz", withFormat(1, 400000), 0},
        Damage{"UnknownEncoding", withField32(20, 0x00011234), 0},
        Damage{"NotRiff", "this is not a wave file at all, only text", 0},
        Damage{"RiffButNotWave", raw("RIFF\x10\0\0\0AVI LIST\x04\0\0\0abcd"), 0},
        Damage{"ZerosOnly", QByteArray(5000, '\0'), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The chunk layout that tripped up the previous player: a chunk of odd size before the samples,
// and an odd-sized data chunk, each followed by its pad byte.
TEST_F(SoundFileTest, OddSizedChunksWithTheirPadBytesAreReadWhole) {
    // This duration gives 4001 frames, and at one byte each the data chunk has an odd size. The
    // LIST chunk before it is odd too, with 17 bytes, so a reader that ignored its pad byte would
    // look for the data chunk one byte too early.
    const std::vector<float> samples = tone(440, 4001.0 / 8000, 8000);
    ASSERT_EQ(samples.size() % 2, 1u);
    const QByteArray file = riffWave({{"fmt ", pcmFormat(1, 8000, 8)},
                                      {"LIST", raw("INFOISFT\x05\0\0\0abcde")},
                                      {"data", pcm8(samples)},
                                      {"note", raw("odd")}});
    ASSERT_EQ(file.size() % 2, 0) << "RIFF pads every chunk to an even size";

    const std::optional<DecodedSound> sound = readSoundFile(write(file));
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->frames(), 4001);
    EXPECT_LT(rmsDifference(sound->samples, samples), 0.005);
}

TEST_F(SoundFileTest, OtherSoundFormatsAreNotWaveFiles) {
    // A valid AIFF file under a .wav name. libsndfile can read the format it has just written, so
    // the refusal must rest on the content being no wave file, not on a failed open.
    ASSERT_TRUE(writeSoundFile(path("cue.wav"), kTone, 8000, 1, SF_FORMAT_AIFF | SF_FORMAT_PCM_16));
    EXPECT_FALSE(readSoundFile(path("cue.wav")));
}

TEST_F(SoundFileTest, WhatIsNotAFileGivesNothingAndIsNeverWaitedOn) {
    ASSERT_TRUE(QDir(path("")).mkdir("folder.wav"));
    // A named pipe that nobody writes to; an ordinary open for reading would block on it until a
    // writer came.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.wav")).constData(), 0600), 0);
    for (const QString& name : {path("missing.wav"), path("folder.wav"), path("pipe.wav"),
                                QString("/dev/zero"), QString()}) {
        // A pipe without a writer would hold a blocking open for ever: read it aside.
        auto reading = std::make_shared<std::promise<bool>>();
        std::future<bool> answer = reading->get_future();
        // The thread is detached because joining a stuck read would hang the test. It may
        // therefore outlive this pass of the loop, which is why it holds its own copies of the
        // shared promise and of the name.
        std::thread([reading, name] {
            reading->set_value(readSoundFile(name).has_value());
        }).detach();
        // Has to be an ASSERT: if no answer has come, the get() below would wait for it without
        // limit.
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << name.toStdString() << " was waited on";
        EXPECT_FALSE(answer.get()) << name.toStdString();
    }
}

TEST_F(SoundFileTest, ALongSoundIsReadForItsFirstMinute) {
    // 61 seconds at 8 kHz are 488,000 frames, of which the first 480,000 are to be read.
    ASSERT_TRUE(writeBytes(path("cue.wav"), pcm16Wave(tone(440, 61, 8000), 8000)));
    const std::optional<DecodedSound> sound = readSoundFile(path("cue.wav"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frames(), 60 * 8000);
}

TEST_F(SoundFileTest, AManyChannelSoundIsReadUpToTheSampleLimit) {
    // 8 seconds at 96 kHz on 8 channels make 6,144,000 samples. That is far less than a minute, so
    // the limit on samples has to cut the sound, not the limit on time.
    const std::vector<float> samples = tone(440, 8, 96000, 8);
    // Guards the test itself: if the limit were raised above this size, nothing would be cut and
    // the last check would no longer test it.
    ASSERT_GT(qsizetype(samples.size()), kMaxSoundSamples);
    ASSERT_TRUE(writeBytes(
        path("cue.wav"), riffWave({{"fmt ", pcmFormat(8, 96000, 16)}, {"data", pcm16(samples)}})));
    const std::optional<DecodedSound> sound = readSoundFile(path("cue.wav"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 8);
    EXPECT_EQ(qsizetype(sound->samples.size()), kMaxSoundSamples);
}

} // namespace
