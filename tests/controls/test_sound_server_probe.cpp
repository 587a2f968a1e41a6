// Asking whether the sound server answers, before Qt's audio layer, which waits without a
// limit, is let near it.
#include "ScopedEnvironment.h"
#include "SoundServerFixture.h"
#include "SoundServerProbe.h"

#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(SoundServerProbe, ARunningServerAnswers) {
    SoundServer& server = processSoundServer();
    REQUIRE_SOUND_SERVER(server);
    const ScopedEnvironment pointed("PULSE_SERVER", QByteArray::fromStdString(server.address()));
    const std::atomic<bool> cancelled = false;
    EXPECT_TRUE(soundServerAnswers(5000ms, cancelled));
}

TEST(SoundServerProbe, NoServerDoesNotAnswer) {
    QTemporaryDir folder;
    const ScopedEnvironment pointed("PULSE_SERVER", "unix:" + folder.filePath("none").toUtf8());
    const std::atomic<bool> cancelled = false;
    EXPECT_FALSE(soundServerAnswers(5000ms, cancelled));
}

// A server that takes the connection and never answers: given up at the limit, or as soon as
// the caller cancels, never waited on for ever.
TEST(SoundServerProbe, AHungServerIsGivenUpAtTheLimitOrWhenCancelled) {
    SilentSoundServer hung;
    ASSERT_TRUE(hung.listening());
    const ScopedEnvironment pointed("PULSE_SERVER", QByteArray::fromStdString(hung.address()));

    const std::atomic<bool> never = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(soundServerAnswers(300ms, never));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "it did not wait for an answer";

    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto asking =
        std::async(std::launch::async, [cancelled] { return soundServerAnswers(30s, *cancelled); });
    EXPECT_EQ(asking.wait_for(200ms), std::future_status::timeout);
    *cancelled = true;
    ASSERT_EQ(asking.wait_for(10s), std::future_status::ready) << "cancelling did not end it";
    EXPECT_FALSE(asking.get());
}

} // namespace
