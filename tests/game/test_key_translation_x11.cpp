#include "KeyCodes.h"
#include "KeyTranslation.h"
#include "XServer.h"

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A key press as Qt's X11 platform reports it: the key it typed and the X keycode.
std::unique_ptr<QKeyEvent> PressOf(Qt::Key reported, Qt::KeyboardModifiers modifiers,
                                   quint32 keycode) {
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, reported, modifiers, keycode, 0, 0);
}

} // namespace

// Xlib's macros (None, KeyPress) must come after the headers that use those names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Key events as Qt's X11 platform reports them, read against a real X server's keyboard map.
class X11KeyTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<XServer>(XServer::xvfb());
        if (!server_->running()) {
            if (qgetenv("CI") == "true")
                FAIL() << "Xvfb must start under CI:\n" << server_->failure();
            GTEST_SKIP() << "Xvfb could not start here; set CI=true to make this a failure.\n"
                         << server_->failure();
        }
        display_ = XOpenDisplay(server_->display().c_str());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_)
            XCloseDisplay(display_);
    }

    KeyStroke Translate(KeySym physical, Qt::Key reported, Qt::KeyboardModifiers modifiers) {
        return TranslateKey(*PressOf(reported, modifiers, XKeysymToKeycode(display_, physical)),
                            display_);
    }

    std::unique_ptr<XServer> server_;
    Display* display_ = nullptr;
};

} // namespace

TEST_F(X11KeyTranslation, ShiftedKeysAreTheirUnshiftedKey) {
    struct Case {
        KeySym physical;
        Qt::Key reported;
        Qt::KeyboardModifiers modifiers;
        int16_t code;
    };
    const Case cases[] = {
        {XK_1, Qt::Key_Exclam, Qt::ShiftModifier, Key1},
        {XK_4, Qt::Key_Dollar, Qt::ShiftModifier, Key1 + 3},
        {XK_a, Qt::Key_A, Qt::ShiftModifier, KeyA},
        {XK_m, Qt::Key_M, Qt::ControlModifier, KeyM},
        {XK_KP_1, Qt::Key_1, Qt::KeypadModifier, KeyNumpad0 + 1},
        {XK_F12, Qt::Key_F12, Qt::ShiftModifier, KeyF12},
        {XK_BackSpace, Qt::Key_Backspace, Qt::ShiftModifier, KeyBackspace},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate(c.physical, c.reported, c.modifiers).KeyCode, c.code)
            << XKeysymToString(c.physical);
}

TEST_F(X11KeyTranslation, TopRowDigitsCountOnLayoutsThatTypeSymbolsUnshifted) {
    // A layout whose top-row key types "&" unshifted and "1" shifted, as French keyboards do.
    const ::KeyCode key = XKeysymToKeycode(display_, XK_1);
    KeySym symbols[] = {XK_ampersand, XK_1};
    XChangeKeyboardMapping(display_, key, 2, symbols, 1);
    XSync(display_, False);
    EXPECT_EQ(TranslateKey(*PressOf(Qt::Key_Ampersand, Qt::NoModifier, key), display_).KeyCode,
              Key1);
}
