#pragma once

// The chrome's inks over the page it sits on: text (labels, icons, printed labels), fill
// (small chrome surfaces) and stroke (borders, dividers, the bookmarked state).

#include "core/theme/mushaf_palette.h"

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ReaderChromeInk
{
    Q_GADGET
    QML_VALUE_TYPE(readerChromeInk)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor stroke MEMBER stroke CONSTANT)

public:
    QColor text;
    QColor fill;
    QColor stroke;

    // Over a dark page the palette's ink and accent, faded; over a light one the ink drawn
    // toward the accent and the paper toward white.
    static ReaderChromeInk of(const MushafPalette& palette, bool pageIsDark);

    bool operator==(const ReaderChromeInk&) const = default;
};

} // namespace sq

Q_DECLARE_METATYPE(sq::ReaderChromeInk)
