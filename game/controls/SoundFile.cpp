#include "SoundFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr sf_count_t kFramesPerRead = 4096;

// Closes the file descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The RIFF family of wave files, little-endian, big-endian and 64-bit. Only these go on to
// libsndfile, so that none of its other readers ever sees the bytes.
bool isWaveFile(int fd) {
    char head[12];
    if (::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head))
        return false;
    const bool riff = std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RIFX", 4) == 0 ||
                      std::memcmp(head, "RF64", 4) == 0;
    return riff && std::memcmp(head + 8, "WAVE", 4) == 0;
}

} // namespace

std::optional<DecodedSound> readSoundFile(const QString& path) {
    // Non-blocking, so that opening a pipe or a device never waits for a writer.
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !isWaveFile(fd.get()))
        return std::nullopt;

    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd.get(), SFM_READ, &info, SF_FALSE);
    if (!file)
        return std::nullopt;
    DecodedSound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    if (info.channels >= 1 && info.channels <= kMaxChannels && info.samplerate >= kMinSampleRate &&
        info.samplerate <= kMaxSampleRate) {
        const sf_count_t maxFrames = std::min<sf_count_t>(
            sf_count_t(kMaxSoundSeconds) * info.samplerate, kMaxSoundSamples / info.channels);
        // The header's frame count is only a hint: a damaged file may claim anything.
        sound.samples.reserve(
            std::size_t(std::clamp<sf_count_t>(info.frames, 0, maxFrames) * info.channels));
        std::vector<float> block(std::size_t(kFramesPerRead * info.channels));
        for (sf_count_t total = 0; total < maxFrames;) {
            const sf_count_t read =
                sf_readf_float(file, block.data(), std::min(kFramesPerRead, maxFrames - total));
            if (read <= 0)
                break;
            sound.samples.insert(sound.samples.end(), block.begin(),
                                 block.begin() + read * info.channels);
            total += read;
        }
    }
    sf_close(file);
    if (sound.samples.empty())
        return std::nullopt;
    return sound;
}
