// Synthesizes the four sound cues as 16-bit PCM mono WAV files at 22050 Hz:
//   "Lets Play.wav"        a rising brass fanfare ending on a held major chord (new game)
//   "New Question.wav"     two timpani hits and a quick bell arpeggio (each question)
//   "Final Answer.wav"     a trembling minor chord over a heartbeat, then a sting (a reveal)
//   "Fastest Fingers.wav"  a fast run up into a bright chord with a cymbal swell (end of game)
// Everything is computed here; the output is the same on every run.
//
// Rerun: cmake --build build --target quorvex_assets
//    or: build/tools/make_sounds resources/sounds
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

enum class Timbre { Brass, Bell, Timpani, Pad };

struct Note {
    double start;     // seconds
    double length;    // seconds
    double frequency; // hertz
    double level;     // 0..1
    Timbre timbre;
};

// Frequency of a note given in semitones from A4 (440 Hz).
double pitch(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Attack, then a decay shaped by the timbre, then a release at the end of the note: long for
// the held timbres so that chords die away, short for the struck ones so that nothing clicks.
double envelope(Timbre timbre, double t, double length) {
    const double attack = timbre == Timbre::Pad ? 0.25 : timbre == Timbre::Brass ? 0.02 : 0.004;
    double level = t < attack ? t / attack : 1.0;
    switch (timbre) {
    case Timbre::Brass:
        level *= 0.75 + 0.25 * std::exp(-6 * t);
        break;
    case Timbre::Bell:
        level *= std::exp(-4.5 * t);
        break;
    case Timbre::Timpani:
        level *= std::exp(-7 * t);
        break;
    case Timbre::Pad:
        level *= 0.8 + 0.2 * std::sin(kTwoPi * 6 * t); // tremolo
        break;
    }
    const double release = timbre == Timbre::Pad ? 0.4 : timbre == Timbre::Brass ? 0.25 : 0.03;
    if (t > length - release)
        level *= std::max(0.0, (length - t) / release);
    return level;
}

double waveform(Timbre timbre, double frequency, double t) {
    switch (timbre) {
    case Timbre::Brass: {
        const double vibrato = 1 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 3);
        double sum = 0;
        for (int h = 1; h <= 7; ++h)
            sum += std::sin(kTwoPi * frequency * vibrato * h * t) / h;
        return sum * 0.6;
    }
    case Timbre::Bell:
        return std::sin(kTwoPi * frequency * t) + 0.5 * std::sin(kTwoPi * frequency * 2.76 * t) +
               0.25 * std::sin(kTwoPi * frequency * 5.4 * t) * std::exp(-8 * t);
    case Timbre::Timpani: {
        const double bend = frequency * (1 + 0.35 * std::exp(-25 * t)); // the skin's pitch drop
        return std::sin(kTwoPi * bend * t) + 0.4 * std::sin(kTwoPi * bend * 1.5 * t);
    }
    case Timbre::Pad:
        return std::sin(kTwoPi * frequency * t) + 0.3 * std::sin(kTwoPi * frequency * 2 * t) +
               0.15 * std::sin(kTwoPi * frequency * 3 * t);
    }
    return 0;
}

class Track {
public:
    explicit Track(double seconds) : samples_(static_cast<size_t>(seconds * kSampleRate), 0.0) {}

    void add(const Note& note) {
        const auto first = static_cast<size_t>(note.start * kSampleRate);
        const auto count = static_cast<size_t>(note.length * kSampleRate);
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            samples_[first + i] += note.level * envelope(note.timbre, t, note.length) *
                                   waveform(note.timbre, note.frequency, t);
        }
    }

    // A cymbal-like burst of noise that swells in and rings out, from a fixed seed.
    void addCymbal(double start, double length, double level) {
        uint32_t seed = 0x2545f491;
        double previous = 0;
        const auto first = static_cast<size_t>(start * kSampleRate);
        const auto count = static_cast<size_t>(length * kSampleRate);
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double white = static_cast<double>(seed >> 8) / (1 << 24) * 2 - 1;
            const double bright = white - previous; // a first difference keeps the hiss high
            previous = white;
            const double t = static_cast<double>(i) / kSampleRate;
            const double swell = std::min(1.0, t / 0.15) * std::exp(-2.5 * std::max(0.0, t - 0.15));
            const double fade = std::min(1.0, (length - t) / 0.05);
            samples_[first + i] += level * swell * fade * bright * 0.5;
        }
    }

    // 16-bit PCM mono, scaled so that the loudest sample sits at 85 % of full scale.
    bool writeWav(const std::string& path) const {
        double peak = 0;
        for (const double s : samples_)
            peak = std::max(peak, std::abs(s));
        const double scale = peak > 0 ? 0.85 * 32767 / peak : 0;
        std::vector<int16_t> pcm;
        pcm.reserve(samples_.size());
        for (const double s : samples_)
            pcm.push_back(static_cast<int16_t>(std::lround(s * scale)));

        const auto dataBytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&out](uint32_t v) {
            const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
            out.write(b, 4);
        };
        auto u16 = [&out](uint16_t v) {
            const char b[2] = {char(v), char(v >> 8)};
            out.write(b, 2);
        };
        out.write("RIFF", 4);
        u32(36 + dataBytes);
        out.write("WAVEfmt ", 8);
        u32(16);              // size of the format chunk
        u16(1);               // PCM
        u16(1);               // mono
        u32(kSampleRate);     // samples per second
        u32(kSampleRate * 2); // bytes per second
        u16(2);               // bytes per sample frame
        u16(16);              // bits per sample
        out.write("data", 4);
        u32(dataBytes);
        for (const int16_t s : pcm)
            u16(static_cast<uint16_t>(s));
        return static_cast<bool>(out);
    }

private:
    std::vector<double> samples_;
};

// Semitones from A4 of the notes used below.
constexpr int D2 = -31, A2 = -24, D3 = -19, E3 = -17, F3 = -16, A3 = -12, C4 = -9, D4 = -7, E4 = -5,
              F4 = -4, G4 = -2, A4 = 0, C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, C6 = 15, E6 = 19;

Track letsPlay() {
    Track track(2.2);
    const int run[] = {G4, C5, E5, G5};
    for (int i = 0; i < 4; ++i)
        track.add({i * 0.13, 0.16, pitch(run[i]), 0.7, Timbre::Brass});
    for (const int note : {C5, E5, G5, C6})
        track.add({0.55, 1.6, pitch(note), 0.45, Timbre::Brass});
    track.add({0.55, 1.2, pitch(C4 - 12), 0.9, Timbre::Timpani});
    return track;
}

Track newQuestion() {
    Track track(1.6);
    track.add({0.0, 0.5, pitch(A2), 1.0, Timbre::Timpani});
    track.add({0.3, 0.6, pitch(E3), 1.0, Timbre::Timpani});
    const int arpeggio[] = {A4, C5, E5, A5, C6, E6};
    for (int i = 0; i < 6; ++i)
        track.add({0.55 + i * 0.07, 1.0 - i * 0.07, pitch(arpeggio[i]), 0.35, Timbre::Bell});
    return track;
}

Track finalAnswer() {
    Track track(3.0);
    for (const int note : {D3, F3, A3, D4})
        track.add({0.0, 2.4, pitch(note), 0.3, Timbre::Pad});
    for (int beat = 0; beat < 4; ++beat) {
        track.add({beat * 0.6, 0.3, pitch(D2), 1.0, Timbre::Timpani});
        track.add({beat * 0.6 + 0.18, 0.3, pitch(D2), 0.7, Timbre::Timpani});
    }
    for (const int note : {D5, F4, A4})
        track.add({2.4, 0.6, pitch(note), 0.5, Timbre::Brass});
    return track;
}

Track fastestFingers() {
    Track track(2.6);
    const int run[] = {C4, D4, E4, F4, G4, A4, C5, D5, E5, G5, A5, C6};
    for (int i = 0; i < 12; ++i)
        track.add({i * 0.06, 0.12, pitch(run[i]), 0.45, Timbre::Bell});
    for (const int note : {C5, E5, G5, C6})
        track.add({0.8, 1.7, pitch(note), 0.4, Timbre::Brass});
    track.add({0.8, 1.0, pitch(C4 - 12), 1.0, Timbre::Timpani});
    track.addCymbal(0.75, 1.8, 0.6);
    return track;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::pair<const char*, Track> cues[] = {
        {"Lets Play.wav", letsPlay()},
        {"New Question.wav", newQuestion()},
        {"Final Answer.wav", finalAnswer()},
        {"Fastest Fingers.wav", fastestFingers()},
    };
    for (const auto& [name, track] : cues) {
        const std::string path = folder + "/" + name;
        if (!track.writeWav(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
