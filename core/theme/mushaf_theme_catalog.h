#pragma once

#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palette.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The built-in palettes and families as QML sees them (pickers, swatches).
class MushafThemeCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The nineteen built-in palettes.
    Q_PROPERTY(QVariantList palettes READ palettes CONSTANT)
    // The fifteen stored-id palettes.
    Q_PROPERTY(QVariantList storedPalettes READ storedPalettes CONSTANT)
    Q_PROPERTY(QVariantList families READ families CONSTANT)
    // The names of the Islamic icons, in declaration order.
    Q_PROPERTY(QStringList islamiconNames READ islamiconNames CONSTANT)

public:
    QVariantList palettes() const;
    QVariantList storedPalettes() const;
    QVariantList families() const;
    QStringList islamiconNames() const;

    Q_INVOKABLE sq::MushafChrome chromeOf(const sq::MushafPalette& palette) const
    {
        return MushafChrome::from(palette);
    }
    Q_INVOKABLE sq::MushafPalette onBlack(const sq::MushafPalette& palette) const
    {
        return palette.onBlack();
    }
    // A built-in palette by id; "default_light" for an unknown id.
    Q_INVOKABLE sq::MushafPalette paletteById(const QString& id) const;
};

} // namespace sq
