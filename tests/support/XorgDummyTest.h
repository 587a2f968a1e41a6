#pragma once

#include "XServer.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A test with an X server of its own that really switches display modes: Xorg with the dummy
// video driver, at 1280x1024 on one monitor. Where Xorg cannot start (it needs root and
// xserver-xorg-video-dummy) the test is skipped, except under CI.
class XorgDummyTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<XServer>(
            XServer::xorgDummy(QUORVEX_SOURCE_DIR "/tests/screen/xorg-dummy.conf"));
        if (!server_->running()) {
            if (qgetenv("CI") == "true")
                FAIL() << "Xorg with the dummy driver must start under CI:\n" << server_->failure();
            GTEST_SKIP() << "Xorg with the dummy driver could not start here (needs root and "
                            "xserver-xorg-video-dummy); set CI=true to make this a failure.\n"
                         << server_->failure();
        }
        display_ = server_->display();
    }
    // Whether SetUp left the test to run.
    bool ServerUp() const { return !IsSkipped() && !HasFailure(); }

    std::unique_ptr<XServer> server_;
    std::string display_;
};
