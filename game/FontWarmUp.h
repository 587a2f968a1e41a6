#pragma once

#include <future>

// The fonts are read while the program starts, on threads of their own, so that the game
// screen finds them read.

// Fontconfig's configuration and caches, read while the application object is being made.
// Make it after the guardian has been forked (it starts a thread) and before the QApplication.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    void Wait() const { read_.wait(); }

private:
    std::shared_future<void> read_;
};

// Then Qt's font database and the display faces' stand-ins. Make it once the QGuiApplication
// is made, and let it end before the application does.
class FontDatabaseWarmUp {
public:
    explicit FontDatabaseWarmUp(const FontConfigWarmUp& fontconfig);
    // Returns once all is read. Call it before the first text is laid out: Qt reading
    // fontconfig's configuration while the thread still reads it would read it twice over.
    void Wait() const { read_.wait(); }

private:
    std::future<void> read_;
};
