// Sound controls whose playing part loads on a thread of its own: no command is lost, reordered
// or sent twice while it loads, and without it the controls play nothing.
#include "CallLog.h"
#include "DeferredSoundControls.h"
#include "RecordingSoundControl.h"
#include "SoundLibrary.h"

#include <QTest>
#include <future>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Deferred controls whose load finishes when the test says so (at the latest when the test
// ends), and makes recording controls.
class HeldLoad {
public:
    // The destructor body runs before the members are destroyed, so the load is let go before
    // `sounds` is torn down; otherwise the loading thread could still be waiting then.
    ~HeldLoad() { release(); }
    void release() {
        // A promise takes its value once and throws std::future_error on a second set_value, so
        // the flag lets a test call release() and the destructor call it again.
        if (!released_)
            release_.set_value();
        released_ = true;
    }

private:
    std::promise<void> release_;
    bool released_ = false;

public:
    // Declared before `sounds` because members are destroyed in reverse order: the maker writes to
    // this log through `this`, so the log has to outlive the factory. The initializer of `sounds`
    // likewise needs `release_` to exist already.
    CallLog log;
    SoundControlFactory sounds =
        deferredSoundControls([this, held = release_.get_future().share()] {
            held.wait();
            return SoundControlsMaker([this] { return recordingSoundControls(log); });
        });
};

} // namespace

TEST(DeferredSoundControls, CommandsSentWhileLoadingReachThePlayingControlsInTheOrderSent) {
    HeldLoad held;
    SoundControlFactory& sounds = held.sounds;
    const auto fingers = sounds("sndFingers", "./Fastest Fingers.wav");
    const auto play = sounds("sndPlay", "./Lets Play.wav");
    // The two controls take turns on purpose. Replaying the commands control by control would give
    // play:open, play:play, fingers:open, which the comparison below tells apart from the order
    // sent.
    for (const auto& [control, command] :
         {std::pair{play.get(), "open"}, {fingers.get(), "open"}, {play.get(), "play"}})
        control->setCommand(command);
    // Running the event loop while the load is held shows that the log is empty because of the
    // load, not because events were still waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(held.log.lines.empty());

    held.release();
    // The load ends on another thread, so the test keeps the event loop running until three lines
    // have come or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.log.lines.size() == 3; }));
    EXPECT_EQ(held.log.lines, (Lines{"sndPlay:open", "sndFingers:open", "sndPlay:play"}));
    // Once loaded, a command goes straight through, also to a control made afterwards.
    fingers->setCommand("close");
    // This control lives only until the end of the statement and no events are processed before
    // the check, so its command has to be logged within the call.
    sounds("sndNew", "./New Question.wav")->setCommand("open");
    EXPECT_EQ(held.log.lines, (Lines{"sndPlay:open", "sndFingers:open", "sndPlay:play",
                                     "sndFingers:close", "sndNew:open"}));
}

TEST(DeferredSoundControls, AControlGoneBeforeTheLoadHandsNothingOn) {
    HeldLoad held;
    SoundControlFactory& sounds = held.sounds;
    const auto kept = sounds("sndNew", "./New Question.wav");
    // The factory's result is a temporary, destroyed at the end of this statement while its "open"
    // is still held back by the load.
    sounds("sndFinal", "./Final Answer.wav")->setCommand("open");
    kept->setCommand("open");
    held.release();
    // The kept control serves as the marker: its command was sent after the dropped one, so when
    // it shows up, the hand-over has taken place. One more round of events then gives a stray line
    // the chance to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !held.log.lines.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(held.log.lines, Lines{"sndNew:open"});
}

TEST(DeferredSoundControls, WithoutTheirLibraryTheControlsTakeEveryCommandAndPlayNothing) {
    std::promise<bool> loaded;
    SoundControlFactory sounds = deferredSoundControls([&] {
        SoundControlsMaker maker = LoadSoundLibrary(QStringLiteral("/nonexistent/library.so"));
        loaded.set_value(bool(maker));
        return maker;
    });
    const auto play = sounds("sndPlay", "./Lets Play.wav");
    play->setCommand("open");
    // get() blocks until the loader has run, so the commands below are sent after the failed load,
    // while the "open" above may come before or after it. From here on the test passes by getting
    // through the calls.
    EXPECT_FALSE(loaded.get_future().get());
    QCoreApplication::processEvents();
    for (const char* command : {"play", "prev", "close"})
        play->setCommand(command);
    sounds("sndNew", "./New Question.wav")->setCommand("open");
}

TEST(SoundLibrary, TheProgramsOwnLoadsAndMakesSoundControls) {
    const SoundControlsMaker maker =
        LoadSoundLibrary(QStringLiteral(QUORVEX_BINARY_DIR "/" QUORVEX_SOUND_LIBRARY));
    // Assertions that end the test are used here because the lines after them call or dereference
    // the result.
    ASSERT_TRUE(maker);
    const SoundControlFactory sounds = maker();
    ASSERT_TRUE(sounds);
    const auto control = sounds("sndNew", "./New Question.wav");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->FileName(), "./New Question.wav");
}
