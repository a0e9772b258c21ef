/*
 * Exposes the palette tables, theme families and icon names to QML by copying them into variant or
 * string lists. Each list is rebuilt on every read, so callers get their own copy and cannot alter
 * the shared tables.
 */
#include "core/theme/mushaf_theme_catalog.h"

#include "core/theme/islamicon.h"
#include "core/theme/mushaf_palettes.h"
#include "core/theme/mushaf_themes.h"

namespace sq {

namespace {

// T must be a type the Qt meta-type system knows, since each item is wrapped by value.
template<typename T>
QVariantList toVariants(const QList<T>& list)
{
    QVariantList out;
    out.reserve(list.size());
    for (const T& item : list)
        out.append(QVariant::fromValue(item));
    return out;
}

} // namespace

QVariantList MushafThemeCatalog::palettes() const { return toVariants(MushafPalettes::builtIn()); }
QVariantList MushafThemeCatalog::storedPalettes() const { return toVariants(MushafPalettes::all()); }
QVariantList MushafThemeCatalog::families() const { return toVariants(MushafThemes::all()); }

QStringList MushafThemeCatalog::islamiconNames() const
{
    QStringList names;
    for (Islamicon icon : allIslamicons())
        names << islamiconName(icon);
    return names;
}

// Searches the full table, so family-only ids such as "awqaf_night" resolve instead of falling
// back.
MushafPalette MushafThemeCatalog::paletteById(const QString& id) const
{
    const MushafPalette* palette = MushafPalettes::builtInById(id);
    return palette ? *palette : MushafPalettes::defaultLight();
}

} // namespace sq
