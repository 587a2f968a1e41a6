#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a sound server's sink played, as 16-bit mono samples.
struct Recording {
    static constexpr int Rate = 22050;
    std::vector<int16_t> samples;

    double seconds() const { return double(samples.size()) / Rate; }
    // The first and the last moment (in seconds) at which the sound is louder than `level`
    // (a share of full scale); nothing when it never is.
    std::optional<std::pair<double, double>> audibleSpan(double level = 0.05) const;
    // The loudest sample between two moments, as a share of full scale.
    double peakBetween(double from, double to) const;
    // The pitch between two moments, in hertz, told by the zero crossings.
    double frequencyBetween(double from, double to) const;
};

// A PulseAudio server of a test's own with one null sink, so the real playing path runs on a
// machine without a sound card, and what reaches the sink can be recorded from its monitor.
// It runs in a folder of its own and is stopped (only its own process is signalled) when the
// object goes; it also ends should the test process die first.
class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool running() const { return failure_.empty(); }
    // Why the server did not start.
    const std::string& failure() const { return failure_; }
    // The server's address, as PULSE_SERVER takes it.
    std::string address() const;

    // What the sink plays from now on, until stopRecording.
    void startRecording();
    Recording stopRecording();

private:
    QTemporaryDir folder_;
    QProcess server_;
    std::unique_ptr<QProcess> recorder_; // records the sink's monitor into a file
    qint64 recordingFrom_ = -1;          // where in that file the recording started
    std::string failure_;
};

// A socket that takes connections and never answers them, as a hung sound server does.
class SilentSoundServer {
public:
    SilentSoundServer();
    ~SilentSoundServer();
    SilentSoundServer(const SilentSoundServer&) = delete;
    SilentSoundServer& operator=(const SilentSoundServer&) = delete;

    bool listening() const { return socket_ >= 0; }
    std::string address() const;

private:
    QTemporaryDir folder_;
    int socket_ = -1;
};
