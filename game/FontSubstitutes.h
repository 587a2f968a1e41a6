#pragma once

// Maps the screen's font names to the free faces of Linux desktops where the named faces are
// not installed, choosing faces whose width keeps each caption inside its label.
void InstallFontSubstitutes();
