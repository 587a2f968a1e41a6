// The real game with damaged sound cues in its play folder, on no sound server, on a sound
// server of the test's own (also one that ends in the middle of the game), and on one that
// never answers: the game plays on, and ends promptly and cleanly by Alt+F4 and by SIGTERM.
#include "GameSession.h"
#include "QuestionTables.h"
#include "ScreenReading.h"
#include "SoundServerFixture.h"
#include "WaveFiles.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/wait.h>

namespace {

enum class Audio { NoServer, NullSink, NullSinkEndingAtTheFirstQuestion, HungServer };
enum class Ending { AltF4AfterAWholeGameAndANewOne, SigtermDuringAQuestion };

struct SoundCase {
    const char* name;
    Audio audio;
    Ending ending;
};

void PrintTo(const SoundCase& sound, std::ostream* out) {
    *out << sound.name;
}

QByteArray cueBytes(const char* name) {
    QFile file(QStringLiteral(QUORVEX_SOURCE_DIR "/resources/sounds/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each cue damaged its own way: the header alone, cut in half, empty, and a whole one with an
// odd-sized chunk and its pad byte before the samples.
void damageCues(const QString& folder) {
    const QDir play(folder);
    const QByteArray letsPlay = cueBytes("Lets Play.wav");
    const QByteArray newQuestion = cueBytes("New Question.wav");
    const QByteArray fingers = cueBytes("Fastest Fingers.wav");
    ASSERT_GT(fingers.size(), 44);
    ASSERT_TRUE(writeBytes(play.filePath("Lets Play.wav"), letsPlay.left(44)));
    ASSERT_TRUE(
        writeBytes(play.filePath("New Question.wav"), newQuestion.left(newQuestion.size() / 2)));
    ASSERT_TRUE(writeBytes(play.filePath("Final Answer.wav"), {}));
    // The committed cues are plain 44-byte-header files: "fmt " at 12, "data" at 36.
    ASSERT_EQ(fingers.mid(36, 4), "data");
    ASSERT_TRUE(writeBytes(play.filePath("Fastest Fingers.wav"),
                           riffWave({{"fmt ", fingers.mid(20, 16)},
                                     {"LIST", QByteArray("INFOICMT\x05\0\0\0tests", 17)},
                                     {"data", fingers.mid(44)}})));
}

class DamagedSounds : public GameSession, public testing::WithParamInterface<SoundCase> {
protected:
    std::unique_ptr<SoundServer> sound_;
    std::unique_ptr<SilentSoundServer> hung_;
};

TEST_P(DamagedSounds, TheGamePlaysOnAndEndsPromptlyAndCleanly) {
    StartServer(Server::Plain);
    writeQuestions(db, juniorHighBank());
    damageCues(db.folder());
    std::vector<std::string> environment;
    switch (GetParam().audio) {
    case Audio::NoServer:
        // Named, so that no sound server this machine may run is reached.
        environment.push_back("PULSE_SERVER=unix:" + db.folder().toStdString() + "/none");
        break;
    case Audio::NullSink:
    case Audio::NullSinkEndingAtTheFirstQuestion:
        sound_ = std::make_unique<SoundServer>();
        REQUIRE_SOUND_SERVER(*sound_);
        environment.push_back("PULSE_SERVER=" + sound_->address());
        sound_->startRecording();
        break;
    case Audio::HungServer:
        hung_ = std::make_unique<SilentSoundServer>();
        ASSERT_TRUE(hung_->listening());
        environment.push_back("PULSE_SERVER=" + hung_->address());
        break;
    }
    StartGame(std::nullopt, environment);
    NewGame(2);

    if (GetParam().ending == Ending::SigtermDuringAQuestion) {
        SelectAndLock(AskQuestion(1));
        Signal(SIGTERM);
    } else {
        for (int questionNo = 1; questionNo <= 3; ++questionNo) {
            const int right = AskQuestion(questionNo);
            ASSERT_GE(right, 0) << "question " << questionNo;
            if (GetParam().audio == Audio::NullSinkEndingAtTheFirstQuestion)
                sound_.reset(); // while the new-question cue plays
            SelectAndLock(right);
            Key("F12");
            WaitForScreen("question " + std::to_string(questionNo) + " revealed",
                          [&](const QImage& s) { return boxColour(s, right) == Board::Green; });
        }
        Key("F12"); // the end of the game: its cue, and "close" to the other three
        WaitForScreen("title screen after the game", showsTitleScreen);
        NewGame(2); // "close" to the end-of-game cue, the new-game cue again
        AskQuestion(1);
        Key("alt+F4");
    }
    const auto status = WaitForExit(std::chrono::seconds(5));
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    ExpectScreenGivenBack();

    if (sound_) {
        // What the damaged cues still hold: half of the new-question cue, the whole end-of-game
        // cue.
        const Recording heard = sound_->stopRecording();
        EXPECT_TRUE(heard.audibleSpan()) << "no cue was heard in " << heard.seconds() << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, DamagedSounds,
    testing::Values(
        SoundCase{"NoSoundServer", Audio::NoServer, Ending::AltF4AfterAWholeGameAndANewOne},
        SoundCase{"NullSink", Audio::NullSink, Ending::AltF4AfterAWholeGameAndANewOne},
        SoundCase{"HungSoundServer", Audio::HungServer, Ending::AltF4AfterAWholeGameAndANewOne},
        SoundCase{"SoundServerEndingMidGame", Audio::NullSinkEndingAtTheFirstQuestion,
                  Ending::AltF4AfterAWholeGameAndANewOne},
        SoundCase{"SigtermOnANullSink", Audio::NullSink, Ending::SigtermDuringAQuestion},
        SoundCase{"SigtermOnAHungSoundServer", Audio::HungServer, Ending::SigtermDuringAQuestion}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
