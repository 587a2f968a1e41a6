#pragma once

#include "MMControl.h"

#include <QString>
#include <functional>

// The sound controls that play their files live in a library of their own (see
// WaveSoundControl), so that the program starts without loading what they need.

// Makes the factory of the library's sound controls; call it on the thread that sends them
// commands.
using SoundControlsMaker = std::function<SoundControlFactory()>;

// Loads the sound library at `path`, on any thread. Empty, with the reason on stderr, when it
// cannot be loaded. The library is never unloaded: its sound thread may outlive its controls.
SoundControlsMaker LoadSoundLibrary(const QString& path);

// The program's own sound library, beside it. Needs a QCoreApplication.
QString SoundLibraryBesideProgram();
