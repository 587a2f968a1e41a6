/*
 * Runs a PulseAudio main loop by hand on the calling thread and watches one context until it is
 * ready, fails, runs out of time or is cancelled.
 */
#include "SoundServerProbe.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>

namespace {

constexpr int kPollMicroseconds = 20000; // how often `cancelled` is looked at

} // namespace

bool soundServerAnswers(std::chrono::milliseconds limit, const std::atomic<bool>& cancelled) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return false;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Quorvex");
    bool ready = false;
    // Same server lookup as Qt's (environment, client.conf, default sockets), never spawning one.
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (!cancelled && Clock::now() < deadline) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) {
                ready = true;
                break;
            }
            // One turn waits at most 20000 microseconds (20 ms) for the server, so a set
            // `cancelled` or a passed deadline ends the loop soon after.
            if (!PA_CONTEXT_IS_GOOD(state) || pa_mainloop_prepare(loop, kPollMicroseconds) < 0 ||
                pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        pa_context_disconnect(context);
    }
    // Released before the loop, whose API the context was created on.
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return ready;
}
