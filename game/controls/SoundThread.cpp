#include "SoundThread.h"

#include "SoundServerProbe.h"

#include <QMediaDevices>
#include <QThread>

namespace {

// A server on the same machine answers in milliseconds; one that has not after this long is
// taken as hung.
constexpr std::chrono::milliseconds kServerAnswerLimit(2000);
// Stopping the sinks and ending the thread takes milliseconds, on a busy machine longer.
constexpr int kEndWaitMs = 2000;

} // namespace

QAudioDevice SoundThread::Output::device() {
    if (!serverAnswered_ && !ending_)
        serverAnswered_ = soundServerAnswers(kServerAnswerLimit, ending_);
    if (!serverAnswered_ || ending_)
        return {};
    return QMediaDevices::defaultAudioOutput();
}

void SoundThread::Output::runPosted() {
    // Qt's audio sink runs the thread's events from its destructor, and so would start posted
    // work in the middle of other work; the outermost call goes on with the queue instead.
    if (running_)
        return;
    running_ = true;
    for (;;) {
        std::function<void(Output&)> work;
        {
            const std::lock_guard lock(mutex_);
            if (posted_.empty())
                break;
            work = std::move(posted_.front());
            posted_.pop_front();
        }
        work(*this);
    }
    running_ = false;
}

SoundThread::SoundThread() : thread_(new QThread), output_(new Output) {
    thread_->setObjectName(QStringLiteral("sound"));
    output_->context_.moveToThread(thread_);
    thread_->start();
}

SoundThread::~SoundThread() {
    output_->ending_ = true;
    post([](Output&) { QThread::currentThread()->quit(); }); // after everything posted before
    if (!thread_->wait(kEndWaitMs))
        return; // caught in the audio layer: the thread and its output are never freed
    delete output_;
    delete thread_;
}

void SoundThread::post(std::function<void(Output&)> work) {
    Output* output = output_;
    {
        const std::lock_guard lock(output->mutex_);
        output->posted_.push_back(std::move(work));
    }
    QMetaObject::invokeMethod(
        &output->context_, [output] { output->runPosted(); }, Qt::QueuedConnection);
}
