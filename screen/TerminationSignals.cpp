/*
 * Carries a termination signal out of the signal handler through a pipe: the handler writes one
 * byte, and a socket notifier on the read end runs the callback from the event loop. The write
 * end's descriptor is the state the two sides share, and -1 there means that no pipe is in use.
 */
#include "ScreenGuard.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// All a signal handler may touch: the write end of the pipe that wakes the event loop.
std::atomic<int> signalPipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// The signal may land between a failed call and its check of errno, so errno is put back after the
// write.
void wakeEventLoop(int) {
    const int savedErrno = errno;
    const int writeEnd = signalPipeWriteEnd.load();
    const char byte = 1;
    if (writeEnd >= 0 && write(writeEnd, &byte, 1) < 0) {
        // A full pipe already holds a wake-up that has not been handled.
    }
    errno = savedErrno;
}

void handleTerminationSignals(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

constexpr const char* objectNameOfNotifier = "quorvexTerminationSignals";

// The read end of the pipe, watched by the event loop; lives as long as the application.
class TerminationSignalNotifier final : public QObject {
public:
    TerminationSignalNotifier(int readEnd, int writeEnd, std::function<void()> onSignal)
        : QObject(QCoreApplication::instance()), readEnd_(readEnd), writeEnd_(writeEnd),
          onSignal_(std::move(onSignal)), notifier_(readEnd, QSocketNotifier::Read, this) {
        setObjectName(objectNameOfNotifier);
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            char bytes[64];
            // The read end does not block, so this empties the pipe and stops; three signals
            // waiting as three bytes end in one call.
            while (read(readEnd_, bytes, sizeof bytes) > 0) {
            }
            onSignal_();
        });
    }
    ~TerminationSignalNotifier() override {
        // Only the notifier whose pipe is still the current one restores the default signal
        // actions; a replaced one finds its successor's descriptor and just closes its own pipe.
        int expected = writeEnd_;
        if (signalPipeWriteEnd.compare_exchange_strong(expected, -1))
            handleTerminationSignals(SIG_DFL);
        close(readEnd_);
        close(writeEnd_);
    }

private:
    int readEnd_;
    int writeEnd_;
    std::function<void()> onSignal_;
    QSocketNotifier notifier_;
};

} // namespace

void InstallTerminationSignals(std::function<void()> onSignal) {
    QCoreApplication* application = QCoreApplication::instance();
    Q_ASSERT(application);
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        qWarning("SIGINT, SIGTERM and SIGHUP keep ending the program at once: no pipe (%s)",
                 strerror(errno));
        return;
    }
    QObject* previous =
        application->findChild<QObject*>(objectNameOfNotifier, Qt::FindDirectChildrenOnly);
    new TerminationSignalNotifier(ends[0], ends[1], std::move(onSignal));
    // Published before the old notifier is deleted, or that one's destructor would reset the
    // signals.
    signalPipeWriteEnd.store(ends[1]);
    delete previous;
    handleTerminationSignals(wakeEventLoop);
}
