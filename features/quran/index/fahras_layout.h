#pragma once

// The index screen's layout rules: the compact header, the surah grid's choice, columns and
// cell height, and the anchor's grid row. QML: the FahrasLayout singleton.

#include <QtCore/QObject>
#include <QtGui/QPainterPath>
#include <QtCore/QSizeF>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class TextScaler;

struct FahrasLayoutRules
{
    // Wider than tall and under 520 high.
    static bool isCompactLandscapeSheet(QSizeF window);
    // Not under 600 wide, not a landscape window that is not a tablet, and at least 460 high.
    static bool usesSurahGrid(QSizeF window);
    // max(44, ⌈1.6·s(23)⌉ + ⌈1.1·s(12.5)⌉) + 26: 77 at unit text scale.
    static double surahTileExtent(const TextScaler& scaler);
    // lanesAcross(lane width) clamped to 2..4.
    static int gridColumns(double laneWidth);
    // The first cell of the anchor's grid row.
    static int gridAnchorStart(int anchor, int columns, int count);
};

class FahrasLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE bool isCompactLandscapeSheet(double width, double height) const;
    Q_INVOKABLE bool usesSurahGrid(double width, double height) const;
    Q_INVOKABLE double surahTileExtent() const;
    Q_INVOKABLE int gridColumns(double laneWidth) const;
    Q_INVOKABLE int gridAnchorStart(int anchor, int columns, int count) const;
    // The lane width the item reads: its content lane's, else its window's.
    Q_INVOKABLE double laneWidthOf(QQuickItem* item) const;
};

// The star that frames an index number: 16 vertices, every other one at 0.8 of the radius,
// the first pointing straight up.
QPainterPath numberStarPath(QSizeF box);

class NumberStar : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)

public:
    explicit NumberStar(QQuickItem* parent = nullptr);
    QColor outlineColor() const { return m_outline; }
    void setOutlineColor(const QColor& color);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);
    void paint(QPainter* painter) override;

signals:
    void outlineColorChanged();
    void fillColorChanged();

private:
    QColor m_outline;
    QColor m_fill;
};

} // namespace sq
