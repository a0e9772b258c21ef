/*
 * Hands a palette down the item tree. A scope item holds the value and signals changes; the
 * attached object finds its nearest scope through AncestorScope, keeps a copy of the palette and
 * signals only when that copy changes. read() does the same lookup once, without following later
 * changes.
 */
#include "core/theme/mushaf_palette_scope.h"

#include "core/theme/mushaf_palettes.h"

namespace sq {

MushafPaletteScope::MushafPaletteScope(QQuickItem* parent)
    : QQuickItem(parent)
    , m_palette(MushafPalettes::defaultLight())
{
}

void MushafPaletteScope::setMushafPalette(const MushafPalette& palette)
{
    if (palette == m_palette)
        return;
    // Stored before the signal, so handlers that read the property get the new palette.
    m_palette = palette;
    emit mushafPaletteChanged();
}

MushafPaletteScope* MushafPaletteScope::nearest(const QQuickItem* item)
{
    // The walk starts at the parent, so a scope asking for its nearest scope gets an outer one,
    // not itself. A null item yields null.
    for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto* scope = qobject_cast<MushafPaletteScope*>(p))
            return scope;
    }
    return nullptr;
}

MushafPalette MushafPaletteScope::read(const QQuickItem* item)
{
    const MushafPaletteScope* scope = nearest(item);
    return scope ? scope->mushafPalette() : MushafPalettes::defaultLight();
}

MushafPaletteScopeAttached* MushafPaletteScope::qmlAttachedProperties(QObject* object)
{
    // Parented to the attachee, which therefore deletes it.
    return new MushafPaletteScopeAttached(object);
}

MushafPaletteScopeAttached::MushafPaletteScopeAttached(QObject* attachee)
    : QObject(attachee)
    , m_palette(MushafPalettes::defaultLight())
    , m_scope(this, qobject_cast<QQuickItem*>(attachee), &MushafPaletteScope::mushafPaletteChanged,
              [this] { update(); })
{
    // The callback reads m_palette, which is declared before m_scope and so is already set when
    // the scope is resolved.
    m_scope.resolve();
}

void MushafPaletteScopeAttached::update()
{
    const MushafPalette palette = m_scope.get() ? m_scope.get()->mushafPalette() : MushafPalettes::defaultLight();
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit paletteChanged();
}

} // namespace sq
