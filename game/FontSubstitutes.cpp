#include "FontSubstitutes.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <array>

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

// Whether each named face is installed; every look-up asks fontconfig, so they are made once.
const std::array<bool, std::size(StandIns)>& namedFacesInstalled() {
    static const auto installed = [] {
        std::array<bool, std::size(StandIns)> answers{};
        for (std::size_t i = 0; i < answers.size(); ++i)
            answers[i] = QFontDatabase::hasFamily(StandIns[i].named);
        return answers;
    }();
    return installed;
}

} // namespace

QFont WithStandIn(QFont font) {
    const QString family = font.family();
    const auto standIn = std::find_if(std::begin(StandIns), std::end(StandIns),
                                      [&](const StandIn& s) { return s.named == family; });
    if (standIn == std::end(StandIns) ||
        namedFacesInstalled()[std::size_t(standIn - std::begin(StandIns))])
        return font;
    font.setFamilies(QStringList{standIn->family});
    font.setWeight(std::max(font.weight(), standIn->weight));
    return font;
}

void LookUpStandIns() {
    namedFacesInstalled();
}
