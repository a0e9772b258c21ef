#pragma once

// The four colours a printed book page is drawn in, from a mushaf palette: its paper, its ink,
// its gold, and a tint (the paper moved 45 % of the way toward the gold). The sentinel map
// takes each sentinel colour of a compiled page to its colour.

#include "packages/mushaf_share/inks.h"

#include <QtGui/QRgb>

namespace sq {

class MushafPalette;

struct BookInks
{
    QRgb paper = 0xFFFBF6E9u;
    QRgb ink = 0xFF101010u;
    QRgb gold = 0xFFB8912Fu;
    QRgb tint = 0xFFDDC995u;

    static BookInks of(const MushafPalette& palette);
    // The paper moved 45 % of the way toward the gold.
    static QRgb tintOf(QRgb paper, QRgb gold);
    MushafRecolourMap sentinelMap() const;

    bool operator==(const BookInks&) const = default;
};

} // namespace sq
