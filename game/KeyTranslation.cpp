/*
 * Turns a Qt key event into the code and Shift mask that Main::KeyDown compares with its key
 * constants. Keypad keys are settled from Qt's key alone; other keys are looked up in the X
 * keyboard map first and fall back to Qt's key. A code of 0 means no match at every stage, so it
 * starts the fallback and, at the end, tells the caller that the key has no code.
 */
#include "KeyTranslation.h"

#include "KeyCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

// Both cases of a letter give one code: 'c' and 'C' are both 65 + 2 = 67.
int16_t CodeOfKeysym(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<int16_t>(KeyA + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z)
        return static_cast<int16_t>(KeyA + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9)
        return static_cast<int16_t>('0' + (sym - XK_0));
    return 0;
}

// A letter or digit key as the keyboard map names it: the unshifted level first, then the
// shifted one (layouts whose top row types symbols unshifted keep the digits there).
int16_t LetterOrDigitOnX11(const QKeyEvent& event, Display* keyboardMap) {
    if (!keyboardMap || event.nativeScanCode() == 0)
        return 0;
    // The leading :: picks Xlib's KeyCode type.
    const auto keycode = static_cast<::KeyCode>(event.nativeScanCode());
    for (int level = 0; level < 2; ++level) {
        if (const int16_t code = CodeOfKeysym(XkbKeycodeToKeysym(keyboardMap, keycode, 0, level)))
            return code;
    }
    return 0;
}

int16_t CodeOfQtKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<int16_t>(KeyA + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<int16_t>('0' + (key - Qt::Key_0));
    // F12 gives 112 + 11 = 123, which is KeyF12.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<int16_t>(KeyF1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return KeyBackspace;
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_PageUp:
        return KeyPageUp;
    case Qt::Key_PageDown:
        return KeyPageDown;
    default:
        return 0;
    }
}

int16_t ShiftMaskOf(Qt::KeyboardModifiers modifiers) {
    int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        mask |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        mask |= AltMask;
    return mask;
}

} // namespace

Display* ApplicationX11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

KeyStroke TranslateKey(const QKeyEvent& event, Display* keyboardMap) {
    KeyStroke press;
    press.Shift = ShiftMaskOf(event.modifiers());
    const int key = event.key();
    // Tested before the map look-up, so that keypad 1 becomes 97 and not 49, the code that can
    // lock an answer. Without Num Lock the same keys arrive as Page Up and the like and take their
    // ordinary codes.
    if (event.modifiers() & Qt::KeypadModifier) {
        const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
        press.KeyCode =
            digit ? static_cast<int16_t>(KeyNumpad0 + (key - Qt::Key_0)) : CodeOfQtKey(key);
        return press;
    }
    press.KeyCode = LetterOrDigitOnX11(event, keyboardMap);
    if (press.KeyCode == 0)
        press.KeyCode = CodeOfQtKey(key);
    return press;
}
