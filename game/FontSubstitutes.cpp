#include "FontSubstitutes.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

namespace {

struct StandIn {
    QString named;
    QString family;
    QFont::Weight weight; // at least this heavy, as the named face is
};

const StandIn StandIns[] = {
    {QStringLiteral("Arial Black"), QStringLiteral("Lato"), QFont::Black},
    // Roboto Slab's heaviest face; still narrow enough for "Audience Poll" in its label.
    {QStringLiteral("Rockwell Extra Bold"), QStringLiteral("Roboto Slab"), QFont::Bold},
    {QStringLiteral("Copperplate Gothic Bold"), QStringLiteral("Karmilla"), QFont::Bold},
};

} // namespace

QFont WithStandIn(QFont font) {
    const QString family = font.family();
    if (QFontDatabase::hasFamily(family))
        return font;
    const auto standIn = std::find_if(std::begin(StandIns), std::end(StandIns),
                                      [&](const StandIn& s) { return s.named == family; });
    if (standIn == std::end(StandIns))
        return font;
    font.setFamilies(QStringList{standIn->family});
    font.setWeight(std::max(font.weight(), standIn->weight));
    return font;
}
