// The X11 backends opened ahead, while Qt starts: the game gets those of its own display, and
// opens others where Qt runs on another display.
#include "ChangeRes.h"
#include "PlatformScreen.h"
#include "ScreenGuardian.h"
#include "XServer.h"

#include <gtest/gtest.h>

namespace {

const char* const Unreachable = ":901";

TEST(X11BackendsAhead, GiveTheBackendsOfTheirDisplayAndOpenOthersWhenAskedForThem) {
    XServer server = XServer::xvfb("800x600x24");
    ASSERT_TRUE(server.running()) << server.failure();
    ScreenGuardian noGuardian(-1);
    for (const std::string& ahead : {server.display(), std::string(Unreachable), std::string()}) {
        SCOPED_TRACE("opened ahead: \"" + ahead + "\"");
        X11BackendsAhead x11(ahead, noGuardian);
        X11BackendsAhead::Backends backends = x11.Take(server.display());
        ASSERT_TRUE(backends.display && backends.taskBar);
        EXPECT_EQ(ChangeRes(*backends.display).GetScreenRes(), "800x600");
        EXPECT_EQ(backends.taskBar->FindWindowA("Shell_traywnd", ""), 0u);

        X11BackendsAhead::Backends none = x11.Take(Unreachable);
        EXPECT_FALSE(none.display || none.taskBar);
    }
}

} // namespace
