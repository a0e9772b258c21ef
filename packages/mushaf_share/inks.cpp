/*
 * Moves the page art's layers between their sentinel colours and a palette's inks. The two
 * substitutions write sentinels into the page text before it is compiled, and the recolour map
 * later leads from those same sentinels to real inks. Both walk kMushafPageSentinels, so a change
 * to that table changes both ends together.
 */
#include "packages/mushaf_share/inks.h"

namespace sq {

MushafInks MushafInks::of(const MushafPalette& p)
{
    // Filled by position, and the fields share one type, so a swapped pair would still compile.
    return {p.paper(), p.ink(), p.gold(), p.ornament(), p.green(), p.ink(), p.ink(), p.isDark()};
}

LibyanMushafInks libyanMushafInks(const MushafPalette& p)
{
    // The field order differs from MushafInks: gold comes second and text last.
    return {p.paper(), p.gold(), p.green(), p.ornament(), p.ink(), p.ink(), p.ink()};
}

QRgb inkOfLayer(const LibyanMushafInks& inks, MushafInkLayer layer)
{
    switch (layer) {
    case MushafInkLayer::paper:
        return inks.paper;
    case MushafInkLayer::gold:
        return inks.gold;
    case MushafInkLayer::green:
        return inks.green;
    case MushafInkLayer::ornament:
        return inks.ornament;
    case MushafInkLayer::mark:
        return inks.mark;
    case MushafInkLayer::sajda:
        return inks.sajda;
    case MushafInkLayer::text:
        return inks.text;
    }
    // Reached only by a value outside the enumerators.
    return inks.text;
}

QString mushafColourText(QRgb colour)
{
    // 0xFF000101 is masked to 0x000101 and padded to "#000101".
    return QStringLiteral("#%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QString substituteMushafSentinels(QString svg)
{
    for (const MushafPageSentinel& s : kMushafPageSentinels)
        svg.replace(s.expression.toString(), mushafColourText(s.sentinel));
    return svg;
}

QByteArray substituteMushafSentinels(QByteArray svg)
{
    for (const MushafPageSentinel& s : kMushafPageSentinels)
        svg.replace(s.expression.toLatin1(), mushafColourText(s.sentinel).toLatin1());
    return svg;
}

MushafRecolourMap mushafRecolourMap(const LibyanMushafInks& inks)
{
    MushafRecolourMap map;
    map.reserve(int(kMushafPageSentinels.size()));
    for (const MushafPageSentinel& s : kMushafPageSentinels)
        map.insert(s.sentinel, inkOfLayer(inks, s.layer));
    return map;
}

} // namespace sq
