#pragma once

// The chip row's three slots: the centre (the prayer pill) at most half the row and centred at
// the top, the start group against the right edge and the end group against the left one,
// each in (W − cw) / 2 − 8, or (W − 8) / 2 without a centre. Groups are only scaled down, to
// fit their slot, and are at least 1 × 1. QML: the singleton TopChipRowLayout.

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

enum class TopChip { start, end, centre };
// "_TopChip." and the slot's name.
QString toString(TopChip slot);

struct TopChipPlacement
{
    // Where the slot's content stands once scaled: its top-left and scaled size.
    QRectF rect;
    double scale = 1;
    bool operator==(const TopChipPlacement&) const = default;
};

struct TopChipRowPlacement
{
    TopChipPlacement start;
    TopChipPlacement end;
    std::optional<TopChipPlacement> centre;
    double sideWidth = 0;
};

// Sizes are the slots' natural sizes; `centre` none without a centre (or an empty one).
TopChipRowPlacement layoutTopChipRow(QSizeF row, QSizeF start, QSizeF end, std::optional<QSizeF> centre);

class TopChipRowLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {start, end, centre} each {x, y, width, height, scale} (centre absent without one) and
    // sideWidth. A centre of zero width counts as none.
    Q_INVOKABLE static QVariantMap place(double rowWidth, double rowHeight, QSizeF start, QSizeF end,
                                         QSizeF centre);
};

} // namespace sq
