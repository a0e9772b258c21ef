#include "packages/glass_tab_bar/glass_tab_accessory.h"

#include <QtCore/QHashFunctions>

namespace sq {

QString glassTabAccessoryModeText(GlassTabAccessoryMode mode)
{
    switch (mode) {
    case GlassTabAccessoryMode::Inline:
        return QStringLiteral("GlassTabAccessoryMode.inline");
    case GlassTabAccessoryMode::Expanded:
        return QStringLiteral("GlassTabAccessoryMode.expanded");
    }
    return {};
}

size_t qHash(const GlassTabArtwork& artwork, size_t seed)
{
    return qHashMulti(seed, artwork.imageFilePath.value_or(QString()), artwork.imageSource.value_or(QString()),
                      artwork.fallbackText, artwork.verticalAlignment);
}

size_t qHash(const GlassTabAccessory& a, size_t seed)
{
    // Values without a hash of their own (the optional extras) are left out: equal records
    // still hash equally.
    return qHashMulti(seed, int(a.mode), a.leadingSymbol, quintptr(a.leadingView.data()), a.title,
                      a.subtitle, a.detail.value_or(QString()), a.trailingSymbol, a.trailingGlyph,
                      qHash(a.artwork), a.flag1, a.flag2, a.flag3);
}

} // namespace sq
