/*
 * Runs a private PulseAudio daemon in a temporary folder, records what its null sink plays and
 * measures the samples. The constructor writes a startup script, launches the daemon and polls it
 * with pactl until it answers; a failure leaves its text in failure_, which running() tests.
 * startRecording keeps one parec writing to a file and notes that file's size, and stopRecording
 * reads from this offset to the end, so the calls come in that order. SilentSoundServer merely
 * listens on a socket and never accepts.
 */
#include "SoundServer.h"

#include "ZeroCrossings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int StartLimitMs = 15000;
const QString SinkName = QStringLiteral("quorvex");

// Ends the child with the test process, however that ends.
void endWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// Asks politely first and kills after five seconds, so a stubborn process blocks the caller for
// about ten seconds at most.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate(); // SIGTERM to this process only
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Takes the last 1500 bytes, so the first line may be cut in the middle. A file that cannot be
// opened gives an empty string.
std::string lastLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    return text.right(1500).toStdString();
}

} // namespace

std::optional<std::pair<double, double>> Recording::audibleSpan(double level) const {
    // At the default level of 0.05 the threshold is 1638.35, so a sample of 1639 or -1639 is loud
    // and one of 1638 is not.
    const double threshold = level * 32767;
    auto loud = [threshold](int16_t s) { return std::abs(int(s)) > threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end())
        return std::nullopt;
    // This search cannot fail, as a loud sample was found above. The subtraction below turns the
    // reverse position into a forward index: with 10 samples and the last loud one at index 7,
    // rend - last is 8, less 1 is 7.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    return std::pair{double(first - samples.begin()) / Rate,
                     double(samples.rend() - last - 1) / Rate};
}

namespace {

// Turns two moments into a half-open index range: 0.5 s becomes 11025, a negative time 0, and a
// time past the end the sample count. The bounds are not sorted.
std::pair<std::size_t, std::size_t> range(const Recording& recording, double from, double to) {
    const auto clampIndex = [&recording](double seconds) {
        return std::min(recording.samples.size(),
                        std::size_t(std::max(0.0, seconds) * Recording::Rate));
    };
    return {clampIndex(from), clampIndex(to)};
}

} // namespace

double Recording::peakBetween(double from, double to) const {
    const auto [begin, end] = range(*this, from, to);
    int peak = 0;
    for (std::size_t i = begin; i < end; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    // An empty or reversed range gives 0. A sample of -32768 gives slightly more than 1.
    return peak / 32767.0;
}

double Recording::frequencyBetween(double from, double to) const {
    const auto [begin, end] = range(*this, from, to);
    return zeroCrossingFrequency(samples, begin, end, 1, Rate);
}

SoundServer::SoundServer() {
    if (!folder_.isValid()) {
        failure_ = "no temporary folder for the sound server";
        return;
    }
    const QString folder = folder_.path();
    QFile script(folder + "/server.pa");
    if (!script.open(QIODevice::WriteOnly)) {
        failure_ = "cannot write the sound server's script";
        return;
    }
    // The sink must exist before it can be made the default, hence the order. Anonymous access
    // lets clients connect without sharing the daemon's cookie.
    script.write("load-module module-null-sink sink_name=" + SinkName.toUtf8() +
                 " rate=44100 channels=2\n"
                 "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                 QFile::encodeName(folder) + "/native\n" + "set-default-sink " + SinkName.toUtf8() +
                 "\n");
    script.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These folders keep the daemon away from the user's own PulseAudio configuration and runtime
    // files.
    environment.insert("HOME", folder);
    environment.insert("XDG_RUNTIME_DIR", folder);
    environment.insert("XDG_CONFIG_HOME", folder + "/config");
    environment.remove("PULSE_SERVER");
    server_.setProcessEnvironment(environment);
    server_.setChildProcessModifier(endWithParent);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(folder + "/server.log");
    // With -n the default script is skipped, so just server.pa is loaded. Staying in the
    // foreground keeps the daemon a direct child that server_ can watch and signal, and the
    // negative idle time stops it from leaving while no client is connected.
    server_.start("pulseaudio",
                  {"-n", "-F", folder + "/server.pa", "--daemonize=no", "--exit-idle-time=-1",
                   "--use-pid-file=no", "--log-target=stderr"});
    if (!server_.waitForStarted(StartLimitMs)) {
        failure_ =
            "pulseaudio did not start (package pulseaudio): " + server_.errorString().toStdString();
        return;
    }
    // A started process need not have opened its socket yet, so pactl asks again until it succeeds
    // or the daemon ends. One try may take three seconds, so the wait can run somewhat past the
    // limit.
    const QDeadlineTimer deadline(StartLimitMs);
    while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
        QProcess info;
        info.start("pactl", {QString::fromStdString("--server=" + address()), "info"});
        if (info.waitForFinished(3000) && info.exitStatus() == QProcess::NormalExit &&
            info.exitCode() == 0)
            return;
        QThread::msleep(50);
    }
    failure_ = "pulseaudio did not answer (pactl: package pulseaudio-utils); its log:\n" +
               lastLines(folder + "/server.log");
    stop(server_);
}

SoundServer::~SoundServer() {
    // The recorder is a client of the server, so it ends first. folder_ is the first member and so
    // is destroyed last, after both processes have been stopped.
    if (recorder_)
        stop(*recorder_);
    stop(server_);
}

// Must name the same socket path as the script written by the constructor.
std::string SoundServer::address() const {
    return "unix:" + folder_.filePath("native").toStdString();
}

void SoundServer::startRecording() {
    const QString path = folder_.filePath("recording.raw");
    if (!recorder_) {
        // One recorder for the server's life: a new one waits for the sink's next block,
        // which an idle null sink makes up to two seconds long.
        recorder_ = std::make_unique<QProcess>();
        recorder_->setChildProcessModifier(endWithParent);
        recorder_->setStandardOutputFile(path);
        recorder_->start("parec", {QString::fromStdString("--server=" + address()),
                                   "--device=" + SinkName + ".monitor", "--format=s16le",
                                   "--rate=" + QString::number(Recording::Rate), "--channels=1",
                                   "--raw", "--latency-msec=20"});
        recorder_->waitForStarted(StartLimitMs);
        // The monitor sends silence too, so the recording is live once the file grows.
        const QDeadlineTimer deadline(StartLimitMs);
        while (!deadline.hasExpired() && recorder_->state() == QProcess::Running &&
               QFileInfo(path).size() == 0)
            QThread::msleep(10);
    }
    // Rounds down to a whole 16-bit sample: a size of 4411 becomes 4410. An odd offset would pair
    // the bytes of two neighbouring samples.
    recordingFrom_ = QFileInfo(path).size() & ~qint64(1);
}

Recording SoundServer::stopRecording() {
    Recording recording;
    // A negative offset means that no recording was begun, and the result is empty.
    if (recordingFrom_ < 0)
        return recording;
    QThread::msleep(100); // what the sink played last reaches the file
    QFile file(folder_.filePath("recording.raw"));
    if (file.open(QIODevice::ReadOnly) && file.seek(recordingFrom_)) {
        const QByteArray bytes = file.readAll();
        // The division drops a half-written last sample: 4411 bytes give 2205 samples. The plain
        // copy relies on the host being little-endian, as parec's s16le is.
        recording.samples.resize(std::size_t(bytes.size()) / 2);
        std::memcpy(recording.samples.data(), bytes.constData(), recording.samples.size() * 2);
    }
    // The recorder keeps running; the next startRecording takes a new offset in the same growing
    // file.
    recordingFrom_ = -1;
    return recording;
}

SilentSoundServer::SilentSoundServer() {
    if (!folder_.isValid())
        return;
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(folder_.filePath("native"));
    // Equality is refused too, because the path needs a closing zero byte, which the zeroed
    // structure supplies.
    if (std::size_t(path.size()) >= sizeof name.sun_path)
        return;
    std::memcpy(name.sun_path, path.constData(), std::size_t(path.size()));
    // The kernel completes connections into the listen queue by itself, so a client connects and
    // then waits for a reply in vain.
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ >= 0 && (::bind(socket_, reinterpret_cast<sockaddr*>(&name), sizeof name) != 0 ||
                         ::listen(socket_, 64) != 0)) {
        ::close(socket_);
        // Marks the object as not listening and keeps the destructor from closing the descriptor
        // twice.
        socket_ = -1;
    }
}

SilentSoundServer::~SilentSoundServer() {
    if (socket_ >= 0)
        ::close(socket_);
}

std::string SilentSoundServer::address() const {
    return "unix:" + folder_.filePath("native").toStdString();
}
