#pragma once

// The colours of the page art's ink layers, the sentinel colours that stand for the layers
// in a compiled page, and the map that turns sentinels back into a palette's colours.

#include "core/theme/mushaf_palette.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QRgb>

#include <array>

namespace sq {

// A set of layer inks with the palette's dark flag. From a palette: paper is its paper, gold
// its accent colour (the gold, not the accent override), green and ornament its own, and
// text, mark and sajda all its ink.
struct MushafInks
{
    QRgb paper = 0;
    QRgb text = 0;
    QRgb gold = 0;
    QRgb ornament = 0;
    QRgb green = 0;
    QRgb mark = 0;
    QRgb sajda = 0;
    bool dark = false;

    static MushafInks of(const MushafPalette& palette);
    friend bool operator==(const MushafInks&, const MushafInks&) = default;
};

// The seven layer colours by which the page-picture cache keys and recolours compiled pages.
struct LibyanMushafInks
{
    QRgb paper = 0;
    QRgb gold = 0;
    QRgb green = 0;
    QRgb ornament = 0;
    QRgb mark = 0;
    QRgb sajda = 0;
    QRgb text = 0;

    friend bool operator==(const LibyanMushafInks&, const LibyanMushafInks&) = default;
};

LibyanMushafInks libyanMushafInks(const MushafPalette& palette);

enum class MushafInkLayer { paper, gold, green, ornament, mark, sajda, text };

struct MushafPageSentinel
{
    MushafInkLayer layer;
    QStringView expression; // the colour expression of the layer in the page SVG
    QRgb sentinel;
};

// In the order the compiler replaces them: the three expressions that contain the text
// expression come before it.
inline constexpr std::array<MushafPageSentinel, 7> kMushafPageSentinels{{
    {MushafInkLayer::paper, u"var(--mushaf-bg,#FBF6E9)", 0xFF000101u},
    {MushafInkLayer::gold, u"var(--mushaf-gold,#B8912F)", 0xFF000102u},
    {MushafInkLayer::green, u"var(--mushaf-green,#5A964D)", 0xFF000103u},
    {MushafInkLayer::ornament, u"var(--mushaf-ink,var(--mushaf-text,#101010))", 0xFF000104u},
    {MushafInkLayer::mark, u"var(--mushaf-mark,var(--mushaf-text,#101010))", 0xFF000108u},
    {MushafInkLayer::sajda, u"var(--mushaf-sajda,var(--mushaf-text,#101010))", 0xFF000109u},
    {MushafInkLayer::text, u"var(--mushaf-text,#101010)", 0xFF000105u},
}};

QRgb inkOfLayer(const LibyanMushafInks& inks, MushafInkLayer layer);

// "#" and the low 24 bits as six lower-case hexadecimal digits (alpha dropped).
QString mushafColourText(QRgb colour);

// Replaces every occurrence of each layer's expression by its sentinel's text, in table order.
QString substituteMushafSentinels(QString svg);
// The same over UTF-8 bytes (the expressions are ASCII), which saves the compiler two
// conversions of the whole page.
QByteArray substituteMushafSentinels(QByteArray svgUtf8);

// From a colour value (unsigned ARGB) to the colour that replaces it in a decode.
using MushafRecolourMap = QHash<quint32, quint32>;

// Each page sentinel to the given colour of its layer.
MushafRecolourMap mushafRecolourMap(const LibyanMushafInks& inks);

} // namespace sq
