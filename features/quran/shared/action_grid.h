#pragma once

// The tray's action grid: runs of CardActionRow items gathered into rounded panels of cells
// with hairlines between them, the panel's look, the cell's height rule and the map from an
// icon-font glyph to the tray's own line glyph. The views (ActionGrid, CardActionCell) bind.

#include "features/quran/shared/tray_glyph.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

// One entry of an arranged list: a grid of the rows at these item indexes, or the other
// view at `view`.
struct ActionGridPart
{
    QList<int> rows; // empty: the part is the view
    int view = -1;
    friend bool operator==(const ActionGridPart&, const ActionGridPart&) = default;
};

// Every run of consecutive rows becomes one grid; other views keep their places between.
QList<ActionGridPart> arrangeActionGrid(const QList<bool>& isRow);

struct ActionPanelDecoration
{
    QColor fill;
    QColor border;
    double radius = 16;
    double borderWidth = 0.5;
};
ActionPanelDecoration actionPanelDecoration(const QColor& ink, bool dark);

// The grid's lines: `columns` cells each, item positions past the last row are -1.
QList<QList<int>> actionGridLines(int rowCount, int columns);
// The hairline colour of the grid (the first row's ink and dark flag).
QColor actionGridHairline(const QColor& ink, bool dark);

// Exactly 78 with fewer than 2 title lines; else at least 66 when dense, 78 otherwise.
double cardActionCellMinHeight(int lines, bool dense);
bool cardActionCellFixedHeight(int lines);

// The icon font's glyph (code point and style) as a tray glyph; bookText when not in the
// table.
TrayGlyph trayGlyphFor(int codePoint, bool regular);

// In QML: ActionGrids.arrange([true, false, ...]) → [{rows: [..]} | {view: i}], lines(...),
// hairline(ink, dark), panelFill/panelBorder(ink, dark), cellHeight(lines, dense),
// glyphFor(codePoint, regular).
class ActionGrids : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE static QVariantList arrange(const QVariantList& isRow);
    Q_INVOKABLE static QVariantList lines(int rowCount, int columns);
    Q_INVOKABLE static QColor hairline(const QColor& ink, bool dark) { return actionGridHairline(ink, dark); }
    Q_INVOKABLE static QColor panelFill(const QColor& ink, bool dark) { return actionPanelDecoration(ink, dark).fill; }
    Q_INVOKABLE static QColor panelBorder(const QColor& ink, bool dark) { return actionPanelDecoration(ink, dark).border; }
    Q_INVOKABLE static double cellHeight(int lines, bool dense) { return cardActionCellMinHeight(lines, dense); }
    Q_INVOKABLE static bool fixedHeight(int lines) { return cardActionCellFixedHeight(lines); }
    Q_INVOKABLE static int glyphFor(int codePoint, bool regular) { return int(trayGlyphFor(codePoint, regular)); }
};

} // namespace sq
