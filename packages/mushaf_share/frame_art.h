#pragma once

// The full-page frame art: the asset names of the frames and the pages' margin art, the
// colour tokens of the art and their sentinels, the palette's inks for them, the split of a
// frame into its outer part and its text box, and the compile of one layer into a drawing
// stream (the app's worker and the sample asset builder run the same code).

#include "core/platform/error.h"
#include "core/theme/mushaf_palette.h"
#include "packages/mushaf_share/inks.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QRgb>

#include <array>
#include <optional>

namespace sq {

// Frame art that cannot be read: bytes that are not UTF-8 (inflating and compiling fail with
// their own errors).
SQ_DECLARE_ERROR(SdqFrameArtError);

inline constexpr char kSdqFullPageFolder[] = "assets/images/mushaf_libya/full_page";

// The part of a frame a layer holds: the whole SVG, everything but the text box, or the box.
enum class SdqFramePart { whole, outer, box };
// "whole", "outer", "box" (part of cache keys).
QString sdqFramePartName(SdqFramePart part);

// ".../frame_odd.svg.br" or ".../frame_even.svg.br".
QString sdqFrameAsset(bool odd);
// ".../margin/NNN.svg.br".
QString sdqMarginAsset(int page);
// ".../frame_odd.vec.gz" (outer) or ".../frame_odd_box.vec.gz" (box); none for the whole.
std::optional<QString> sdqPrecompiledFrameAsset(bool odd, SdqFramePart part);

// One colour token of the art ("var(--mushaf-gold,#B8912F)") and the sentinel that stands for
// it in a compiled layer.
struct SdqFrameToken
{
    QStringView name;
    QRgb sentinel;
};
inline constexpr std::array<SdqFrameToken, 9> kSdqFrameTokens{{
    {u"bg", 0xFF000201u},
    {u"text", 0xFF000202u},
    {u"gold", 0xFF000203u},
    {u"ink", 0xFF000204u},
    {u"green", 0xFF000205u},
    {u"sajda", 0xFF000206u},
    {u"mark", 0xFF000207u},
    {u"rule", 0xFF000208u},
    {u"frame-ink", 0xFF000209u},
}};

// The nine inks of the frame art, in the tokens' order.
struct SdqFrameInks
{
    QRgb bg = 0, text = 0, gold = 0, ink = 0, green = 0, sajda = 0, mark = 0, rule = 0, frameInk = 0;

    // Sentinel to ink, in the tokens' order.
    MushafRecolourMap colours() const;
    // The nine values in lower-case hexadecimal without leading zeros, joined by ".".
    QString key() const;
    bool operator==(const SdqFrameInks& other) const { return key() == other.key(); }
};

// From a palette: paper, ink, gold (the palette's gold, not the accent override), ornament,
// green, frame ink for the sajda and frame-ink tokens, ink for mark and rule. (Inline: the
// asset builder links this room without the palette's code.)
inline SdqFrameInks sdqFrameInks(const MushafPalette& palette)
{
    SdqFrameInks inks;
    inks.bg = palette.paper();
    inks.text = palette.ink();
    inks.gold = palette.gold();
    inks.ink = palette.ornament();
    inks.green = palette.green();
    inks.sajda = palette.frameInk();
    inks.mark = palette.ink();
    inks.rule = palette.ink();
    inks.frameInk = palette.frameInk();
    return inks;
}

// Every var(--mushaf-name,fallback) replaced, innermost first, by its token's sentinel as
// "#RRGGBB", or for a name not in the table by its trimmed fallback.
QString resolveSdqFrameTokens(QString svg);

// A frame SVG split into its text box (the first path of a fill group that starts well
// inside the page, filled with its group's colour, in a document of its own) and the rest.
struct SdqFrameSplit
{
    std::optional<QString> box;
    QString outer;
};
// Where a path must start (strictly) to be the box, canvas units.
inline constexpr double kSdqBoxLeft = 560, kSdqBoxRight = 4680, kSdqBoxTop = 560, kSdqBoxBottom = 6740;
SdqFrameSplit splitSdqFrame(const QString& svg);

// Inflates the asset within the page cap (64 MiB), decodes UTF-8 strictly, takes the part
// (none when the frame has no box), resolves the tokens and compiles the SVG. Throws
// CompressionError, SdqFrameArtError or VectorStreamError. Runs in a worker.
std::optional<QByteArray> compileSdqFrameLayer(QByteArrayView compressedSvg, SdqFramePart part);

} // namespace sq
