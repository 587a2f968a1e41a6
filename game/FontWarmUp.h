#pragma once

#include <future>

// Reads the fonts while the program starts, on threads of their own, so that the game screen
// finds them read: fontconfig's configuration and caches while the application object is being
// made, then Qt's font database and the display faces' stand-ins. Make it after the guardian
// has been forked (it starts a thread) and before the QApplication.
class FontWarmUp {
public:
    FontWarmUp();
    // The QGuiApplication is made: goes on with Qt's font database.
    void ApplicationMade();
    // Returns once all is read. Call it before the first text is laid out: Qt reading
    // fontconfig's configuration while the thread still reads it would read it twice over.
    void Wait();

private:
    std::future<void> fontconfig_;
    std::future<void> database_;
};
