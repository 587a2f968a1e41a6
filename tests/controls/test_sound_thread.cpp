// The sound thread runs posted work one piece at a time in the order posted, and ends with
// its owner without being held up by a piece that never returns.
#include "SoundServerFixture.h"
#include "SoundThread.h"

#include <QCoreApplication>
#include <QThread>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Written on the sound thread, read once it has ended.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(std::string line) {
        const std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
};

TEST(SoundThread, WorkPostedWhileAPieceRunsTheThreadsEventsWaitsForThatPiece) {
    Journal journal;
    {
        SoundThread thread;
        thread.post([&](SoundThread::Output&) {
            journal.add("first begins");
            thread.post([&](SoundThread::Output&) { journal.add("second"); });
            // As Qt's audio sink does in its destructor.
            QCoreApplication::processEvents();
            journal.add("first ends");
        });
    } // ends after the work posted before
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first begins", "first ends", "second"}));
}

TEST(SoundThread, WorkRunsOffTheCallersThread) {
    std::promise<QThread*> ranOn;
    SoundThread thread;
    thread.post([&](SoundThread::Output&) { ranOn.set_value(QThread::currentThread()); });
    std::future<QThread*> answer = ranOn.get_future();
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    EXPECT_NE(answer.get(), QThread::currentThread());
}

// A piece caught for ever (as in a sound server that stopped answering) does not keep the
// owner from going; the thread is left to end with the process.
TEST(SoundThread, APieceThatNeverReturnsDoesNotHoldUpTheEnd) {
    auto release = std::make_shared<std::promise<void>>();
    auto ending = std::async(std::launch::async, [release] {
        SoundThread thread;
        thread.post(
            [caught = release->get_future().share()](SoundThread::Output&) { caught.wait(); });
    });
    EXPECT_EQ(ending.wait_for(10s), std::future_status::ready) << "the end waited for the piece";
    release->set_value(); // lets the thread end after all
}

// Where a sound server answers, so that only the ending keeps the device away.
TEST(SoundThread, AnEndingThreadOffersNoDevice) {
    SoundServer& server = processSoundServer();
    REQUIRE_SOUND_SERVER(server);
    std::promise<bool> deviceWasNull;
    {
        SoundThread thread;
        thread.post([&](SoundThread::Output& output) {
            QThread::msleep(200); // the owner goes meanwhile
            deviceWasNull.set_value(output.device().isNull());
        });
        QThread::msleep(50);
    }
    EXPECT_TRUE(deviceWasNull.get_future().get());

    SoundThread running;
    std::promise<bool> device;
    running.post([&](SoundThread::Output& output) { device.set_value(!output.device().isNull()); });
    EXPECT_TRUE(device.get_future().get()) << "the server's device was not offered";
}

} // namespace
