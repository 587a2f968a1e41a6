/*
 * Reads the fonts on two threads, the second doing its work after the first.
 */
#include "FontWarmUp.h"

#include "FontSubstitutes.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

FontConfigWarmUp::FontConfigWarmUp() : read_(std::async(std::launch::async, [] { FcInit(); })) {}

FontDatabaseWarmUp::FontDatabaseWarmUp(const FontConfigWarmUp& fontconfig)
    : read_(std::async(std::launch::async, [&fontconfig] {
          // Held by reference, so that object must outlive this thread.
          fontconfig.Wait();
          QFontDatabase::families();
          LookUpStandIns();
      })) {}
