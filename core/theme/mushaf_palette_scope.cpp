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
    m_palette = palette;
    emit mushafPaletteChanged();
}

MushafPaletteScope* MushafPaletteScope::nearest(const QQuickItem* item)
{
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
    return new MushafPaletteScopeAttached(object);
}

MushafPaletteScopeAttached::MushafPaletteScopeAttached(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee))
    , m_palette(MushafPalettes::defaultLight())
{
    resolve();
}

void MushafPaletteScopeAttached::resolve()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_scope = nullptr;

    // Any re-parenting along the chain up to the scope can change which scope is nearest.
    for (QQuickItem* p = m_item; p; p = p->parentItem()) {
        if (p != m_item) {
            if (auto* scope = qobject_cast<MushafPaletteScope*>(p)) {
                m_scope = scope;
                m_connections.append(connect(scope, &MushafPaletteScope::mushafPaletteChanged,
                                             this, &MushafPaletteScopeAttached::update));
                m_connections.append(connect(scope, &QObject::destroyed, this,
                                             &MushafPaletteScopeAttached::resolve,
                                             Qt::QueuedConnection));
                break;
            }
        }
        m_connections.append(connect(p, &QQuickItem::parentChanged, this,
                                     &MushafPaletteScopeAttached::resolve));
    }
    update();
}

void MushafPaletteScopeAttached::update()
{
    const MushafPalette palette = m_scope ? m_scope->mushafPalette() : MushafPalettes::defaultLight();
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit paletteChanged();
}

} // namespace sq
