#pragma once

#include <cstdint>

class QKeyEvent;
struct _XDisplay; // Xlib's Display

struct KeyStroke {
    int16_t KeyCode = 0; // 0: a key the game has no code for
    int16_t Shift = 0;
};

// Translates a key event into the physical key's code and the Shift mask. On X11 the key is
// read from the keyboard map's unshifted level, so Shift, Caps Lock and the layout do not
// change which command a key is; keypad digits keep codes of their own.
// `keyboardMap` is the X display whose keyboard map names the keys, null off X11.
KeyStroke TranslateKey(const QKeyEvent& event, _XDisplay* keyboardMap);

// The X display of the running application on X11, null on other platforms.
_XDisplay* ApplicationX11Display();
