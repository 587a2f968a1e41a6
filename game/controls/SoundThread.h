#pragma once

#include <QAudioDevice>
#include <QObject>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class QThread;

// The thread on which the sound controls read their files and talk to the audio device, so
// that neither a file nor the device ever holds up the event loop. Work runs there one piece
// at a time, in the order posted.
class SoundThread {
public:
    // What posted work is handed on the sound thread. It outlives the work, also when the
    // thread is left running at the end.
    class Output {
    public:
        // The device to play on, or a null device when no sound server answers (asked again
        // each time until one does) or the thread is ending.
        QAudioDevice device();

    private:
        friend class SoundThread;
        void runPosted();

        QObject context_; // lives on the sound thread: told there when work is posted
        std::mutex mutex_;
        std::deque<std::function<void(Output&)>> posted_; // guarded by mutex_
        bool running_ = false;
        std::atomic<bool> ending_ = false;
        bool serverAnswered_ = false;
    };

    SoundThread();
    // Lets the work posted so far finish, waiting a bounded time; a thread still caught in
    // the audio layer after that is left to end with the process.
    ~SoundThread();
    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;

    void post(std::function<void(Output&)> work);

private:
    QThread* thread_;
    Output* output_;
};
