#include "SoundServerFixture.h"
#include "SoundThread.h"
#include "WaveFiles.h"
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
#include <sndfile.h>
#include <sys/stat.h>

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

// A play folder of the test's own as the working directory.
class InPlayFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override { QDir::setCurrent(previous_); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

class SoundFile : public InPlayFolder, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        InPlayFolder::SetUp();
        writeTone("Lets Play.wav");
        QFile garbage("Not A Wave.wav");
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("RIFF this is not a wave file at all");
    }
};

TEST_P(SoundFile, CommandsNeitherFailNorWaitForTheCue) {
    QElapsedTimer clock;
    clock.start();
    {
        WaveSoundControl control(GetParam(), std::make_shared<SoundThread>());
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

// The real playing path: the controls play on the test's own sound server, whose sink is
// recorded, so each test hears what the commands made of the cue.
class HeardCue : public InPlayFolder {
protected:
    void SetUp() override {
        InPlayFolder::SetUp();
        REQUIRE_SOUND_SERVER(server_);
        make_ = waveSoundControls();
    }
    void TearDown() override {
        if (server_.running())
            server_.stopRecording();
        InPlayFolder::TearDown();
    }

    std::unique_ptr<MMControl> control(const QString& fileName) {
        return make_("sndTest", fileName);
    }
    static void send(MMControl& control, const QStringList& commands) {
        for (const QString& command : commands)
            control.setCommand(command);
    }
    static void wait(double seconds) { QTest::qWait(int(seconds * 1000)); }
    void listen() { server_.startRecording(); }
    Recording heard() { return server_.stopRecording(); }

    // The audible span's length in seconds; 0 when nothing was heard.
    static double length(const Recording& recording) {
        const auto span = recording.audibleSpan();
        return span ? span->second - span->first : 0;
    }
    // Heard, and silent again no later than a stop sent `seconds` after the cue should be:
    // how late a cue starts and stops varies with the machine's load, up to a few tenths.
    static bool stoppedWithin(const Recording& recording, double seconds) {
        constexpr double latency = 0.4;
        return length(recording) > 0 && length(recording) < seconds + latency;
    }

    SoundServer& server_ = processSoundServer();
    SoundControlFactory make_;
};

struct CueFile {
    const char* name;
    int format; // as sndfile.h has them
    int rate;
    int channels;
};

void PrintTo(const CueFile& cue, std::ostream* out) {
    *out << cue.name;
}

class HeardEncoding : public HeardCue, public testing::WithParamInterface<CueFile> {};

// 0.6 s of 440 Hz at half scale.
TEST_P(HeardEncoding, PlayIsHeardAsTheToneTheFileHolds) {
    const CueFile& cue = GetParam();
    ASSERT_TRUE(writeSoundFile("cue.wav", tone(440, 0.6, cue.rate, cue.channels), cue.rate,
                               cue.channels, cue.format));
    const auto sndCue = control("cue.wav");
    listen();
    send(*sndCue, {"open", "play"});
    wait(1.5);
    const Recording recording = heard();

    const auto span = recording.audibleSpan();
    ASSERT_TRUE(span) << "nothing was heard";
    EXPECT_NEAR(span->second - span->first, 0.6, 0.1);
    EXPECT_NEAR(recording.frequencyBetween(span->first, span->second), 440, 10);
    EXPECT_NEAR(recording.peakBetween(span->first, span->second), 0.5, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, HeardEncoding,
    testing::Values(CueFile{"Pcm16Mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1},
                    CueFile{"Pcm8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1},
                    CueFile{"FloatStereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2},
                    CueFile{"MuLaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1},
                    CueFile{"ALaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 1},
                    CueFile{"ImaAdpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1},
                    CueFile{"MsAdpcmStereo", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 22050, 2},
                    CueFile{"Pcm24At96k", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// 0.8 s of 440 Hz, then 0.8 s of 880 Hz, so the recording tells which part played when.
void writeTwoTones(const QString& path) {
    std::vector<float> samples = tone(440, 0.8, 22050);
    const std::vector<float> high = tone(880, 0.8, 22050);
    samples.insert(samples.end(), high.begin(), high.end());
    ASSERT_TRUE(writeBytes(path, pcm16Wave(samples, 22050)));
}

TEST_F(HeardCue, PlayWhilePlayingStartsTheCueAgainFromItsStart) {
    writeTwoTones("cue.wav");
    const auto sndCue = control("cue.wav");
    listen();
    send(*sndCue, {"open", "play"});
    wait(1.2); // into the high part
    sndCue->setCommand("play");
    wait(2.2);
    const Recording recording = heard();

    const auto span = recording.audibleSpan();
    ASSERT_TRUE(span) << "nothing was heard";
    // The restart is found from the end of what was heard, not from when the commands went,
    // as how long a cue takes to start varies with the machine's load.
    const double start = span->first;
    const double restart = span->second - 1.6;
    ASSERT_NEAR(restart - start, 1.2, 0.25) << "the cue was not heard once and a half";
    EXPECT_NEAR(recording.frequencyBetween(start + 0.1, start + 0.6), 440, 10);
    EXPECT_NEAR(recording.frequencyBetween(start + 0.85, restart - 0.05), 880, 20);
    EXPECT_NEAR(recording.frequencyBetween(restart + 0.1, restart + 0.6), 440, 10)
        << "it did not restart";
    EXPECT_NEAR(recording.frequencyBetween(restart + 0.9, restart + 1.5), 880, 20);
}

TEST_F(HeardCue, PrevStopsTheCueAndPlayThenStartsItFromItsStart) {
    writeTwoTones("cue.wav");
    const auto sndCue = control("cue.wav");
    listen();
    send(*sndCue, {"open", "play"});
    wait(0.5);
    sndCue->setCommand("prev");
    wait(1.5);
    const Recording stopped = heard();
    EXPECT_TRUE(stoppedWithin(stopped, 0.5)) << "it played on after prev";

    listen();
    send(*sndCue, {"open", "prev", "play"}); // as at every question
    wait(2.2);
    const Recording again = heard();
    const auto span = again.audibleSpan();
    ASSERT_TRUE(span) << "nothing was heard after prev";
    EXPECT_NEAR(span->second - span->first, 1.6, 0.1);
    EXPECT_NEAR(again.frequencyBetween(span->first + 0.1, span->first + 0.6), 440, 10);
}

TEST_F(HeardCue, OpenSentToAPlayingControlChangesNothing) {
    ASSERT_TRUE(writeBytes("cue.wav", pcm16Wave(tone(440, 1.2, 22050), 22050)));
    const auto sndCue = control("cue.wav");
    listen();
    send(*sndCue, {"open", "play"});
    wait(0.4);
    send(*sndCue, {"open", "open"});
    wait(1.5);
    EXPECT_NEAR(length(heard()), 1.2, 0.1);
}

TEST_F(HeardCue, CloseStopsTheCueAndAClosedControlPlaysNothing) {
    ASSERT_TRUE(writeBytes("cue.wav", pcm16Wave(tone(440, 1.5, 22050), 22050)));
    const auto sndCue = control("cue.wav");
    listen();
    send(*sndCue, {"open", "play"});
    wait(0.4);
    sndCue->setCommand("close");
    wait(0.6);
    send(*sndCue, {"prev", "play", "close"});
    wait(1.0);
    const Recording recording = heard();
    EXPECT_TRUE(stoppedWithin(recording, 0.4)) << "it played on after close, or again unopened";
    const auto span = recording.audibleSpan();
    ASSERT_TRUE(span);
    EXPECT_LT(span->second, 1.0);
}

TEST_F(HeardCue, PlayBeforeOpenPlaysNothingAndTheFileIsReadAtOpen) {
    const auto sndCue = control(".\\cue.wav");
    listen();
    sndCue->setCommand("play");
    wait(0.8);
    EXPECT_FALSE(heard().audibleSpan()) << "an unopened control played";

    // Written after the control was made, before it is opened: "open" reads what is there.
    ASSERT_TRUE(writeBytes("cue.wav", pcm16Wave(tone(440, 0.6, 22050), 22050)));
    listen();
    send(*sndCue, {"open", "play"});
    wait(1.2);
    EXPECT_NEAR(length(heard()), 0.6, 0.1);
}

TEST_F(HeardCue, ControlsGoingAwayStopTheirCues) {
    ASSERT_TRUE(writeBytes("cue.wav", pcm16Wave(tone(440, 3, 22050), 22050)));
    listen();
    {
        const auto sndCue = control("cue.wav");
        send(*sndCue, {"open", "play"});
        wait(0.5);
        make_ = nullptr; // the controls' factory, and with the control the sound thread, go
    }
    wait(1.5);
    EXPECT_TRUE(stoppedWithin(heard(), 0.5));
}

QByteArray validCue() {
    return pcm16Wave(tone(440, 0.6, 22050), 22050);
}

struct BadFile {
    const char* name;
    std::function<void(const QString& path)> make;
};

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

std::function<void(const QString&)> bytes(QByteArray content) {
    return [content](const QString& path) { ASSERT_TRUE(writeBytes(path, content)); };
}

class AfterABadFile : public HeardCue, public testing::WithParamInterface<BadFile> {};

// The commands of a whole game on a bad file, then a good cue on another control is heard, and
// the bad control plays its file once the file is good.
TEST_P(AfterABadFile, AGoodCueIsStillHeard) {
    GetParam().make("bad.wav");
    ASSERT_TRUE(writeBytes("good.wav", validCue()));
    const auto sndBad = control("bad.wav");
    const auto sndGood = control("good.wav");
    for (const QString& command : kGameCommands)
        sndBad->setCommand(command);
    send(*sndBad, {"open", "play", "close", "open", "prev", "play"});
    wait(0.8); // what the bad file still holds has played

    listen();
    send(*sndGood, {"open", "play"});
    wait(1.2);
    EXPECT_NEAR(length(heard()), 0.6, 0.1) << "the good cue was not heard after the bad one";

    QFile::remove("bad.wav");
    QDir().rmdir("bad.wav");
    ASSERT_TRUE(writeBytes("bad.wav", validCue()));
    listen();
    send(*sndBad, {"close", "open", "play"});
    wait(1.2);
    EXPECT_NEAR(length(heard()), 0.6, 0.1) << "the control did not recover once its file was good";
}

INSTANTIATE_TEST_SUITE_P(
    Files, AfterABadFile,
    testing::Values(BadFile{"Empty", bytes({})}, BadFile{"HeaderOnly", bytes(validCue().left(44))},
                    BadFile{"CutInTheHeader", bytes(validCue().left(30))},
                    BadFile{"CutInHalf", bytes(validCue().left(validCue().size() / 2))},
                    BadFile{"CutInASample", bytes(validCue().left(101))},
                    BadFile{"NotAWave", bytes("RIFF this is not a wave file at all")},
                    BadFile{"Missing", [](const QString&) {}},
                    BadFile{"Folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
                    BadFile{"Pipe",
                            [](const QString& path) {
                                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
