/*
 * Loads the sound library at run time and wraps its entry function in a maker that fills a new
 * factory on each call; an empty maker means no sound.
 */
#include "SoundLibrary.h"

#include "WaveSoundControl.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <dlfcn.h>

SoundControlsMaker LoadSoundLibrary(const QString& path) {
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    void* entry = library ? dlsym(library, WaveSoundControlsEntry) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "quorvex: no sound: %s\n", dlerror());
        return {};
    }
    const auto makeControls = reinterpret_cast<WaveSoundControlsEntryFunction>(entry);
    // The library is never closed, so the captured function stays valid.
    return [makeControls] {
        SoundControlFactory factory;
        makeControls(&factory);
        return factory;
    };
}

QString SoundLibraryBesideProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVEX_SOUND_LIBRARY);
}
