#pragma once

#include <atomic>
#include <chrono>

// Whether the sound server that Qt Multimedia would use (PulseAudio, or PipeWire in its place)
// accepts a connection within `limit`. Qt's own audio layer waits without a limit for the
// server's answer, and while it waits it holds a lock that the program's exit needs, so a
// server that never answers must not get that far. Gives up early once `cancelled` is set.
bool soundServerAnswers(std::chrono::milliseconds limit, const std::atomic<bool>& cancelled);
