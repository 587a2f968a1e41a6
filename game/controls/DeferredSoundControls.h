#pragma once

#include "MMControl.h"
#include "SoundLibrary.h"

#include <functional>

// Sound controls that take their commands at once and play once `load` has run, on a thread of
// its own started here: what it gives makes the controls that play, on the event loop, as soon
// as the loop gets to it. Commands sent before then are handed on to those in the order they
// were sent; controls made later play at once. When `load` gives nothing, the controls play
// nothing. Make and use them on the thread of the QCoreApplication.
SoundControlFactory deferredSoundControls(std::function<SoundControlsMaker()> load);
