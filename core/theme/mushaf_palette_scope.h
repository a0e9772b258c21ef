#pragma once

#include "core/theme/ancestor_scope.h"
#include "core/theme/mushaf_palette.h"

#include <QtQuick/QQuickItem>

namespace sq {

class MushafPaletteScope;

// What an item sees of the nearest enclosing scope: MushafPaletteScope.palette in QML. It
// follows the scope and re-resolves when the item or an ancestor is re-parented; it notifies
// only when the palette it sees changes. Outside any scope it is "default_light".
class MushafPaletteScopeAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(sq::MushafPalette palette READ palette NOTIFY paletteChanged)

public:
    explicit MushafPaletteScopeAttached(QObject* attachee);

    const MushafPalette& palette() const { return m_palette; }

signals:
    void paletteChanged();

private:
    void update();

    MushafPalette m_palette;
    AncestorScope<MushafPaletteScope> m_scope;
};

// Holds one palette for the items below it.
class MushafPaletteScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(sq::MushafPaletteScopeAttached)
    Q_PROPERTY(sq::MushafPalette mushafPalette READ mushafPalette WRITE setMushafPalette NOTIFY mushafPaletteChanged)

public:
    explicit MushafPaletteScope(QQuickItem* parent = nullptr);

    const MushafPalette& mushafPalette() const { return m_palette; }
    // A palette equal to the held one changes nothing and notifies nobody.
    void setMushafPalette(const MushafPalette& palette);

    // The palette of the nearest scope above `item` (not the item itself); "default_light"
    // when there is none. For one-shot readers such as sharing and export.
    static MushafPalette read(const QQuickItem* item);
    static MushafPaletteScope* nearest(const QQuickItem* item);

    static MushafPaletteScopeAttached* qmlAttachedProperties(QObject* object);

signals:
    void mushafPaletteChanged();

private:
    MushafPalette m_palette;
};

} // namespace sq
