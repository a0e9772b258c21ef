#pragma once

// The mark of the word being recited: a soft glow in the palette's accent with a thin rounded
// frame around the word. The glow blends over the page beneath it, screen on a dark palette
// and multiply on a light one, and is only as strong as keeps the word readable: its alpha is
// fitted once per palette so that a word inside the recited ayah's wash keeps a contrast of 7
// (or the palette's own text contrast when that is lower). The page's word frame and the
// reflow reader both paint through paintRecitationWordGlow.

#include "core/theme/mushaf_palette.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>

class QPainter;

namespace sq {

// How the glow meets the page beneath it.
enum class WordGlowBlend {
    // Screen on a dark palette, multiply on a light one, over whatever lies beneath.
    modes,
    // For a renderer that cannot blend so: the colour the mode gives on the paper, drawn
    // source-over (exact on bare paper, lighter or darker over the ink).
    sourceOverOnPaper,
};

namespace word_glow {
constexpr double kGlowSpreadX = 7;
constexpr double kGlowSpreadY = 6;
constexpr double kGlowRadius = 14;
constexpr double kGlowSigma = 9;
constexpr double kFrameSpreadX = 4;
constexpr double kFrameSpreadY = 3;
constexpr double kFrameRadiusOfHeight = 0.34;
constexpr double kFrameRadiusCap = 14;
constexpr double kFrameFillAlpha = 0.06;
constexpr double kFrameStrokeAlpha = 0.55;
constexpr double kFrameStrokeWidth = 1.2;
// The recited ayah's wash under the word, in the contrast model.
constexpr double kWashAlpha = 0.14;
constexpr double kContrastCap = 7;
constexpr double kAlphaFloor = 0.06;
constexpr double kFirstAlphaLight = 0.5;
constexpr double kFirstAlphaDark = 0.55;
} // namespace word_glow

// The glow's rectangle: the word widened by 7 left and right and 6 above and below.
QRectF recitationWordGlowRect(const QRectF& word);
// The frame's rectangle (4 and 3) and its corner radius, min(0.34 × height, 14).
QRectF recitationWordFrameRect(const QRectF& word);
double recitationWordFrameRadius(const QRectF& frame);

// The glow, then the frame, for a word rectangle in the painter's coordinates. Nothing at an
// opacity of 0 or less. Before the glow image is ready this starts it and blurs the glow's
// rectangle directly; afterwards it stretches the image as a nine-patch.
void paintRecitationWordGlow(QPainter& painter, const QRectF& word, const MushafPalette& palette, double opacity,
                             WordGlowBlend blend = WordGlowBlend::modes);
// The frame alone: filled at 0.06 × opacity, stroked 1.2 wide at 0.55 × opacity.
void paintRecitationWordFrame(QPainter& painter, const QRectF& word, const QColor& colour, double opacity);

// The glow's coverage over `outer` (the glow rectangle grown by 27 on every side) at `ratio`
// pixels a unit, opaque white where it covers: the nine-patch of the cached image when one is
// given, else the rectangle blurred directly. Premultiplied, its pixel ratio set.
QImage recitationWordGlowCoverage(const QRectF& glowRect, double ratio, const QImage& cached, double cachedRatio);
// The cached image's nine slices for `outer`: the logical x (or y) stops of the target and the
// pixel stops of a source `sourcePixels` wide at `sourceRatio`. A target narrower than the two
// corners shares it between them.
std::array<double, 4> glowNinePatchStops(double start, double length);
std::array<double, 4> glowNinePatchSourceStops(int sourcePixels, double sourceRatio);

// How the glow's pixels meet the page's.
enum class WordGlowComposite { screen, multiply, sourceOver };
WordGlowComposite wordGlowComposite(const MushafPalette& palette, WordGlowBlend blend);
// The colour the glow is drawn in, at alpha `strength` (the fitted alpha × the opacity).
QColor wordGlowDrawnColour(const MushafPalette& palette, double strength, WordGlowBlend blend);

// The fitted glow alpha of the palette, 0.06 to 0.55; memoised per ink, paper, accent and dark
// flag (and blend), never cleared. Safe on any thread.
double wordGlowAlpha(const MushafPalette& palette, WordGlowBlend blend = WordGlowBlend::modes);
// The contrast between the ink and the paper of a word inside the recited ayah's wash under
// the glow at that alpha, as the blend draws it.
double wordGlowContrast(const MushafPalette& palette, double alpha, WordGlowBlend blend = WordGlowBlend::modes);
// The contrast the glow must keep: the palette's ink on paper, at most 7.
double wordGlowContrastTarget(const MushafPalette& palette);
// Palettes fitted so far (tests watch the memo).
int wordGlowFittedCount();

} // namespace sq
