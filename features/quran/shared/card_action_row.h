#pragma once

// A row of the tray's tool and action lists: drawn as a list row (CardActionRowView) when a
// card places it directly, or as a tile of an action grid. These are its rules; the views bind.

#include "features/quran/shared/tray_glyph.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

struct CardActionRow
{
    int icon = 0;                 // a code point of the icon font
    std::optional<int> count;     // the grid tile's badge
    std::optional<TrayGlyph> glyph;
    QString title;
    QString subtitle;
    bool dimmed = false;          // the tool has nothing for this ayah
    bool dark = false;
    QColor ink, muted, line;
    std::optional<QColor> iconColor;
    bool chevron = false;

    // The grid cell's badge: the count through the numerals formatter (none below 1), else
    // the digits that open the subtitle before white space, as written; empty: none.
    QString badgeText() const;
    // The accessibility label of a tile: the title, "، " and the subtitle.
    QString accessibleLabel() const { return title + QString::fromUtf16(u"، ") + subtitle; }
    QColor shownIconColor() const { return iconColor.value_or(ink); }
};

inline constexpr double kCardActionRowDimmedOpacity = 0.45;
inline constexpr double kCardActionCellDimmedOpacity = 0.4;

// In QML: CardActionRows.rowOpacity(dimmed), CardActionRows.badge(count, subtitle).
class CardActionRows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE static double rowOpacity(bool dimmed) { return dimmed ? kCardActionRowDimmedOpacity : 1.0; }
    Q_INVOKABLE static double cellOpacity(bool dimmed) { return dimmed ? kCardActionCellDimmedOpacity : 1.0; }
    // count -1: the row has none; empty text: no badge.
    Q_INVOKABLE static QString badge(int count, const QString& subtitle);
};

} // namespace sq
