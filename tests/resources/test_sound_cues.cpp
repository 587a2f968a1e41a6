// The four sound cues, read as the wave files the play folder gets.
#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

const std::array<std::string, 4> kCueNames = {"Lets Play.wav", "New Question.wav",
                                              "Final Answer.wav", "Fastest Fingers.wav"};

struct Wave {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    QByteArray data;
};

// Reads a RIFF WAVE file chunk by chunk. Answers nothing when the file is not one, or when a
// chunk runs past the end of the file.
std::optional<Wave> readWave(const QByteArray& file, std::string& problem) {
    // Neither reader checks its range, so the offset must be known to lie inside the file. They
    // give the same value on any host byte order.
    auto u16 = [&file](qsizetype at) { return qFromLittleEndian<uint16_t>(file.constData() + at); };
    auto u32 = [&file](qsizetype at) { return qFromLittleEndian<uint32_t>(file.constData() + at); };
    // The size test comes first and also makes the read of the four bytes at offset 4 below stay
    // in range.
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        problem = "no RIFF WAVE header";
        return std::nullopt;
    }
    // The size field leaves out the first 8 bytes: a file of 1044 bytes has to say 1036.
    if (u32(4) != file.size() - 8) {
        problem = "the RIFF size does not match the file";
        return std::nullopt;
    }
    Wave wave;
    bool haveFormat = false;
    bool haveData = false;
    // A further chunk needs room for its 8-byte header. Fewer bytes than that at the end are left
    // unread.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const uint32_t size = u32(at + 4);
        const qsizetype body = at + 8;
        // Tested before the contents are touched, so the reads below stay inside the file.
        if (body + size > file.size()) {
            problem = "chunk " + id.toStdString() + " runs past the end";
            return std::nullopt;
        }
        // A shorter fmt chunk is passed over and later reported as missing. Bytes after the first
        // 16 are ignored.
        if (id == "fmt " && size >= 16) {
            wave.format = u16(body);
            wave.channels = u16(body + 2);
            wave.sampleRate = u32(body + 4);
            wave.byteRate = u32(body + 8);
            wave.blockAlign = u16(body + 12);
            wave.bitsPerSample = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A second data chunk would replace the first. Chunks with other names are skipped.
            wave.data = file.mid(body, size);
            haveData = true;
        }
        // Chunks start at even offsets and the padding byte is not part of the size: a chunk of 5
        // bytes moves on by 6, one of 4 bytes by 4.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        problem = "a fmt or data chunk is missing";
        return std::nullopt;
    }
    return wave;
}

// A file that cannot be opened gives an empty array, the same as a file with nothing in it.
QByteArray cueFile(const std::string& name) {
    QFile file(QString(QUORVEX_SOURCE_DIR "/resources/sounds/") + QString::fromStdString(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SoundCue : public testing::TestWithParam<std::string> {};

TEST_P(SoundCue, IsAShortAudibleSixteenBitMonoPcmWave) {
    const QByteArray file = cueFile(GetParam());
    ASSERT_FALSE(file.isEmpty()) << "missing or empty: " << GetParam();
    EXPECT_LT(file.size(), 400 * 1024);

    std::string problem;
    const std::optional<Wave> wave = readWave(file, problem);
    ASSERT_TRUE(wave) << problem;
    EXPECT_EQ(wave->format, 1) << "not plain PCM";
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_TRUE(wave->sampleRate == 22050 || wave->sampleRate == 44100) << wave->sampleRate;
    // One channel of 16 bits makes 2 bytes a frame, so the byte rate below is twice the sample
    // rate.
    EXPECT_EQ(wave->blockAlign, 2);
    EXPECT_EQ(wave->byteRate, wave->sampleRate * 2);
    // The peak loop reads two bytes at a time and would run past the end on an odd length, so this
    // has to stop the test.
    ASSERT_EQ(wave->data.size() % 2, 0);

    // At 44100 samples a second the byte rate is 88200, so 176400 bytes of data last 2 seconds.
    const double seconds = double(wave->data.size()) / wave->byteRate;
    EXPECT_GE(seconds, 1.0);
    EXPECT_LE(seconds, 4.0);

    int peak = 0;
    // Each sample is widened to int before abs, so -32768 becomes 32768 and fails the clipping
    // limit instead of overflowing.
    for (qsizetype at = 0; at < wave->data.size(); at += 2)
        peak =
            std::max(peak, std::abs(int(qFromLittleEndian<int16_t>(wave->data.constData() + at))));
    EXPECT_GT(peak, 8000) << "too quiet to hear";
    EXPECT_LT(peak, 32767) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(AllFour, SoundCue, testing::ValuesIn(kCueNames), [](const auto& info) {
    // Test names may not hold spaces or dots, so "Lets Play.wav" becomes "LetsPlay".
    std::string name = info.param.substr(0, info.param.find('.'));
    std::erase(name, ' ');
    return name;
});

// Compares whole file contents. Two cues that cannot be read would both be empty and count as one,
// which also fails.
TEST(SoundCues, AreFourDifferentJingles) {
    QSet<QByteArray> distinct;
    for (const std::string& name : kCueNames)
        distinct.insert(cueFile(name));
    EXPECT_EQ(distinct.size(), 4);
}

} // namespace
