#pragma once

#include "SoundServer.h"

#include <gtest/gtest.h>

// The test process's own sound server, started on first use and kept until the process ends:
// Qt's audio layer stays with the server it first reached, so every test of a process shares
// one. PULSE_SERVER points the process at it.
inline SoundServer& processSoundServer() {
    static SoundServer server;
    static const bool pointed = [] {
        if (server.running())
            qputenv("PULSE_SERVER", QByteArray::fromStdString(server.address()));
        return true;
    }();
    (void)pointed;
    return server;
}

// Skips the test where PulseAudio is not installed, except under CI, where it fails.
#define REQUIRE_SOUND_SERVER(server)                                                               \
    do {                                                                                           \
        if (!(server).running()) {                                                                 \
            if (qgetenv("CI") != "true")                                                           \
                GTEST_SKIP() << "no sound server here (needs pulseaudio and "                      \
                                "pulseaudio-utils); set CI=true to make this a failure.\n"         \
                             << (server).failure();                                                \
            FAIL() << (server).failure();                                                          \
        }                                                                                          \
    } while (false)
