#include "FontWarmUp.h"

#include "FontSubstitutes.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp() : fontconfig_(std::async(std::launch::async, [] { FcInit(); })) {}

void FontWarmUp::ApplicationMade() {
    database_ = std::async(std::launch::async, [this] {
        fontconfig_.wait();
        QFontDatabase::families();
        LookUpStandIns();
    });
}

void FontWarmUp::Wait() {
    fontconfig_.wait();
    if (database_.valid())
        database_.wait();
}
