#pragma once

#include "core/theme/mushaf_palette.h"

#include <QtCore/QList>

namespace sq {

// The built-in palettes. Only the fifteen of all() may be stored as a palette id; four more
// exist only inside their theme families.
class MushafPalettes
{
public:
    // The stored-id palettes, in display order.
    static const QList<MushafPalette>& all();
    // All nineteen built-in palettes, family-only ones included.
    static const QList<MushafPalette>& builtIn();
    // The palette of all() with this id; null when none (family-only ids included).
    static const MushafPalette* byId(QStringView id);
    // The palette of builtIn() with this id; null when none.
    static const MushafPalette* builtInById(QStringView id);
    // The fallback wherever no palette is available.
    static const MushafPalette& defaultLight();
};

} // namespace sq
