#include "WaveSoundControl.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr int kSeconds = 5;

// A 16-bit mono PCM tone of kSeconds seconds.
void writeTone(const QString& path) {
    constexpr int rate = 22050;
    constexpr int samples = rate * kSeconds;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        out << qint16(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
}

// Every order in which the game sends commands, and the ones it leaves open: "open" to an
// open control, "play" again after the cue, "close" to a closed control, "play" unopened.
const QStringList kGameCommands = {"play",  "prev",  "close", "open", "open",  "prev",
                                   "play",  "open",  "play",  "open", "prev",  "play",
                                   "close", "close", "open",  "play", "close", "bogus"};

class SoundFile : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        writeTone("Lets Play.wav");
        QFile garbage("Not A Wave.wav");
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("RIFF this is not a wave file at all");
    }
    void TearDown() override { QDir::setCurrent(previous_); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

TEST_P(SoundFile, CommandsNeitherFailNorWaitForTheCue) {
    QElapsedTimer clock;
    clock.start();
    {
        WaveSoundControl control(GetParam());
        EXPECT_EQ(control.FileName(), QString(GetParam()));
        for (const QString& command : kGameCommands) {
            control.setCommand(command);
            QTest::qWait(20); // lets loading and playing go on as in the game's event loop
        }
        control.setCommand("open");
        control.setCommand("play");
    } // destroyed while the cue may still play
    EXPECT_LT(clock.elapsed(), kSeconds * 1000) << "a command waited for the cue to end";
}

INSTANTIATE_TEST_SUITE_P(Files, SoundFile,
                         testing::Values("Lets Play.wav", ".\\Lets Play.wav", "Missing.wav",
                                         "Not A Wave.wav", "", "no/such/folder/x.wav"));

TEST(WaveSoundControls, FactoryMakesControlsForTheirFiles) {
    const SoundControlFactory make = waveSoundControls();
    const std::unique_ptr<MMControl> control = make("sndNew", ".\\New Question.wav");
    ASSERT_NE(dynamic_cast<WaveSoundControl*>(control.get()), nullptr);
    EXPECT_EQ(control->FileName(), QString(".\\New Question.wav"));
    control->setCommand("open");
    control->setCommand("play");
}

} // namespace
