/*
 * Paints the recited word's mark and works out how strong its glow may be. A paint call gets a
 * coverage image, stretched from the shared cache or blurred on the spot, tints it with the accent
 * at the fitted alpha, blends it onto the page and draws the frame on top. The alpha comes from a
 * contrast model that repeats the same blending on plain colours, so a change to the drawn colour
 * or the composition mode has to be made in the model too. Fitted alphas sit in a map shared by
 * all threads behind one lock.
 */
#include "features/quran/overlays/recitation_word_glow.h"

#include "core/theme/chrome_color.h"
#include "core/theme/mushaf_chrome.h"
#include "features/quran/overlays/word_glow_cache.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace word_glow;

namespace {

// Palettes equal in these fields share one fitted alpha. The blend belongs to the key because the
// two ways of drawing give different contrasts.
struct GlowPaletteKey
{
    QRgb ink = 0;
    QRgb paper = 0;
    QRgb accent = 0;
    bool dark = false;
    WordGlowBlend blend = WordGlowBlend::modes;
    bool operator==(const GlowPaletteKey&) const = default;
};

size_t qHash(const GlowPaletteKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.ink, k.paper, k.accent, k.dark, int(k.blend));
}

// Held around each use of glowAlphas(), since the map does no locking of its own.
QMutex glowAlphasLock;
QHash<GlowPaletteKey, double>& glowAlphas()
{
    static QHash<GlowPaletteKey, double> fitted;
    return fitted;
}

// Drops the palette colour's own alpha, so that contrasts are worked out between solid colours.
ChromeColor opaqueColour(QRgb argb)
{
    return ChromeColor::fromArgb(argb).withAlpha(1);
}

// Screen on a dark palette, multiply on a light one, channel by channel.
ChromeColor glowBlended(const ChromeColor& c, const ChromeColor& g, bool dark)
{
    // With 0.2 under 0.5, screen gives 1 - 0.8 × 0.5 = 0.6 and multiply gives 0.1: one only
    // lightens, the other only darkens.
    const auto channel = [dark](double x, double y) { return dark ? 1 - (1 - x) * (1 - y) : x * y; };
    return {1, channel(c.r, g.r), channel(c.g, g.g), channel(c.b, g.b)};
}

// A base colour under the glow's blended colour at alpha a, fully opaque.
ChromeColor glowOver(const ChromeColor& c, const ChromeColor& blended, double a)
{
    return {1, c.r + (blended.r - c.r) * a, c.g + (blended.g - c.g) * a, c.b + (blended.b - c.b) * a};
}

// Tries whole hundredths downwards, from 0.55 on a dark palette or 0.50 on a light one to 0.07,
// and takes the first that meets the target, which is the strongest tried. If none does, 0.06 is
// returned without a test, so the target may then be missed. Counting in integers keeps rounding
// errors from adding up over the steps.
double fitGlow(const MushafPalette& palette, WordGlowBlend blend)
{
    const double target = wordGlowContrastTarget(palette);
    const int first = int(std::lround(100 * (palette.isDark() ? kFirstAlphaDark : kFirstAlphaLight)));
    const int floor = int(std::lround(100 * kAlphaFloor));
    for (int hundredths = first; hundredths > floor; --hundredths) {
        const double a = hundredths / 100.0;
        if (wordGlowContrast(palette, a, blend) >= target)
            return a;
    }
    return kAlphaFloor;
}

// Pixels per unit of the painter's coordinates: its device's ratio times its own scale.
double glowPainterRatio(const QPainter& painter)
{
    const QTransform& t = painter.worldTransform();
    // The root of the determinant is the mean scale of both axes and ignores rotation: 2 by 8
    // gives 4.
    const double scale = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    const double device = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The limits keep the image from shrinking to nothing under a collapsed transform or growing
    // without bound under a large zoom.
    return std::clamp(scale * device, 0.25, 8.0);
}

// The coverage image in the colour (its alpha times the coverage), premultiplied.
QImage tintedGlow(const QImage& coverage, const QColor& colour)
{
    QImage out(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    // Carried over so that the tinted image covers the same logical size when drawn at a point.
    out.setDevicePixelRatio(coverage.devicePixelRatio());
    const QRgb premul = qPremultiply(colour.rgba());
    const uint r = qRed(premul), g = qGreen(premul), b = qBlue(premul), a = qAlpha(premul);
    for (int y = 0; y < coverage.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x) {
            // Only the coverage's alpha counts. Scaling the colour channels and the alpha by the
            // same factor keeps the pixel premultiplied, and adding 127 rounds to the nearest: 200
            // at coverage 127 gives 100, where plain division would give 99.
            const uint k = qAlpha(in[x]);
            line[x] = qRgba(int((r * k + 127) / 255), int((g * k + 127) / 255), int((b * k + 127) / 255),
                            int((a * k + 127) / 255));
        }
    }
    return out;
}

QPainter::CompositionMode glowPainterMode(WordGlowComposite composite)
{
    switch (composite) {
    case WordGlowComposite::screen:
        return QPainter::CompositionMode_Screen;
    case WordGlowComposite::multiply:
        return QPainter::CompositionMode_Multiply;
    case WordGlowComposite::sourceOver:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

QRectF recitationWordGlowRect(const QRectF& word)
{
    return word.adjusted(-kGlowSpreadX, -kGlowSpreadY, kGlowSpreadX, kGlowSpreadY);
}

QRectF recitationWordFrameRect(const QRectF& word)
{
    return word.adjusted(-kFrameSpreadX, -kFrameSpreadY, kFrameSpreadX, kFrameSpreadY);
}

double recitationWordFrameRadius(const QRectF& frame)
{
    // A frame 30 high gets a radius of 10.2; from a height of about 41 the cap of 14 holds.
    return std::min(kFrameRadiusOfHeight * frame.height(), kFrameRadiusCap);
}

std::array<double, 4> glowNinePatchStops(double start, double length)
{
    // When the length is under two corners, each takes half of it. The two middle stops then
    // coincide, and the empty centre slice is skipped when drawing.
    const double corner = std::min(WordGlowCache::kCornerSlice, length / 2);
    return {start, start + corner, start + length - corner, start + length};
}

std::array<double, 4> glowNinePatchSourceStops(int sourcePixels, double sourceRatio)
{
    const double corner = WordGlowCache::kCornerSlice * sourceRatio;
    const double centre = (WordGlowCache::kSide - 2 * WordGlowCache::kCornerSlice) * sourceRatio;
    // Ends at the image's real width, so the last slice reaches its edge even when the side times
    // the ratio is not a whole number.
    return {0, corner, corner + centre, double(sourcePixels)};
}

QImage recitationWordGlowCoverage(const QRectF& glowRect, double ratio, const QImage& cached, double cachedRatio)
{
    if (cached.isNull() || cachedRatio <= 0)
        return blurredGlowCoverage(glowRect.size(), kGlowRadius, kGlowSigma, ratio);
    const double margin = WordGlowCache::kMargin;
    const QSizeF outer(glowRect.width() + 2 * margin, glowRect.height() + 2 * margin);
    // Rounded up so that a fractional size loses no edge: 100.5 units at ratio 1.5 make 150.75,
    // hence 151 pixels. At least one pixel is kept.
    QImage out(std::max(1, int(std::ceil(outer.width() * ratio))), std::max(1, int(std::ceil(outer.height() * ratio))),
               QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and skipped slices would leave them visible.
    out.fill(Qt::transparent);
    // Set before the painter is opened, so the target stops are in logical units while the source
    // stops stay in image pixels.
    out.setDevicePixelRatio(ratio);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto xs = glowNinePatchStops(0, outer.width());
    const auto ys = glowNinePatchStops(0, outer.height());
    const auto sx = glowNinePatchSourceStops(cached.width(), cachedRatio);
    const auto sy = glowNinePatchSourceStops(cached.height(), cachedRatio);
    // Corners keep their size, edges stretch along one axis and the centre along both, so the soft
    // border is not distorted on a long word.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const QRectF target(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
            const QRectF source(QPointF(sx[i], sy[j]), QPointF(sx[i + 1], sy[j + 1]));
            if (target.width() > 0 && target.height() > 0 && source.width() > 0 && source.height() > 0)
                p.drawImage(target, cached, source);
        }
    }
    return out;
}

WordGlowComposite wordGlowComposite(const MushafPalette& palette, WordGlowBlend blend)
{
    if (blend == WordGlowBlend::sourceOverOnPaper)
        return WordGlowComposite::sourceOver;
    return palette.isDark() ? WordGlowComposite::screen : WordGlowComposite::multiply;
}

QColor wordGlowDrawnColour(const MushafPalette& palette, double strength, WordGlowBlend blend)
{
    QColor colour = QColor::fromRgba(palette.accentColor());
    if (blend == WordGlowBlend::sourceOverOnPaper) {
        // Blending the accent with the paper beforehand lets a plain source-over match the mode on
        // bare paper: in a light palette, paper 0.9 and accent 0.5 give 0.45 in that channel.
        const ChromeColor onPaper = glowBlended(opaqueColour(palette.paper()), opaqueColour(palette.accentColor()),
                                                palette.isDark());
        colour = onPaper.toQColor();
    }
    // Set last, because the blended colour arrives fully opaque.
    colour.setAlphaF(float(std::clamp(strength, 0.0, 1.0)));
    return colour;
}

void paintRecitationWordFrame(QPainter& painter, const QRectF& word, const QColor& colour, double opacity)
{
    // Written as a negation so that a NaN opacity is turned away too.
    if (!(opacity > 0))
        return;
    const QRectF frame = recitationWordFrameRect(word);
    const double radius = recitationWordFrameRadius(frame);
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Set explicitly, as the caller's painter may be in another mode; save and restore give that
    // mode back.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QColor fill = colour;
    fill.setAlphaF(float(std::clamp(kFrameFillAlpha * opacity, 0.0, 1.0)));
    painter.fillPath(path, fill);
    QColor stroke = colour;
    stroke.setAlphaF(float(std::clamp(kFrameStrokeAlpha * opacity, 0.0, 1.0)));
    // The stroke is centred on the path, so half its width, 0.6, lies outside the frame rectangle.
    painter.strokePath(path, QPen(stroke, kFrameStrokeWidth));
    painter.restore();
}

void paintRecitationWordGlow(QPainter& painter, const QRectF& word, const MushafPalette& palette, double opacity,
                             WordGlowBlend blend)
{
    if (!(opacity > 0))
        return;
    const double shown = std::min(opacity, 1.0);
    const QRectF glowRect = recitationWordGlowRect(word);
    WordGlowCache& cache = WordGlowCache::instance();
    // Taken before prepare(), so this call blurs directly even if the image becomes ready
    // meanwhile. Later calls ask again until it is there.
    const WordGlowCache::Glow cached = cache.glow();
    if (cached.isNull())
        cache.prepare();
    const double ratio = glowPainterRatio(painter);
    const QImage coverage = recitationWordGlowCoverage(glowRect, ratio, cached.image, cached.ratio);
    // The opacity only weakens the fitted alpha and, being capped at 1, cannot push the glow past
    // it.
    const double strength = wordGlowAlpha(palette, blend) * shown;
    const QImage glow = tintedGlow(coverage, wordGlowDrawnColour(palette, strength, blend));
    const double margin = WordGlowCache::kMargin;
    painter.save();
    painter.setCompositionMode(glowPainterMode(wordGlowComposite(palette, blend)));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The coverage reaches beyond the glow rectangle by the margin on every side, so its origin
    // moves back by that much.
    painter.drawImage(QPointF(glowRect.left() - margin, glowRect.top() - margin), glow);
    painter.restore();
    // Drawn after the restore and in source-over, so the frame lies on top of the glow. It follows
    // the opacity but not the fitted alpha.
    paintRecitationWordFrame(painter, word, QColor::fromRgba(palette.accentColor()), shown);
}

double wordGlowContrastTarget(const MushafPalette& palette)
{
    // Ink on paper at 12 gives a target of 7; at 5 the target is 5, since a glow cannot be asked
    // to beat the bare page.
    return std::min(chrome::contrast(opaqueColour(palette.ink()), opaqueColour(palette.paper())), kContrastCap);
}

double wordGlowContrast(const MushafPalette& palette, double alpha, WordGlowBlend blend)
{
    const ChromeColor glow = opaqueColour(palette.accentColor());
    const ChromeColor wash = MushafChrome::from(palette).accent().withAlpha(1);
    const ChromeColor paper = opaqueColour(palette.paper());
    const bool dark = palette.isDark();
    // The order matches the page: wash over the base, then glow over the wash. With modes the glow
    // blends with each washed colour separately. Otherwise ink and paper are both drawn towards
    // one colour made from the bare paper, as wordGlowDrawnColour() makes it.
    const auto glowed = [&](const ChromeColor& base) {
        const ChromeColor washed = chrome::lerp(base, wash, kWashAlpha).withAlpha(1);
        const ChromeColor drawnOn = blend == WordGlowBlend::modes ? washed : paper;
        return glowOver(washed, glowBlended(drawnOn, glow, dark), alpha);
    };
    return chrome::contrast(glowed(opaqueColour(palette.ink())), glowed(paper));
}

double wordGlowAlpha(const MushafPalette& palette, WordGlowBlend blend)
{
    const GlowPaletteKey key{palette.ink(), palette.paper(), palette.accentColor(), palette.isDark(), blend};
    {
        QMutexLocker locked(&glowAlphasLock);
        if (const auto found = glowAlphas().constFind(key); found != glowAlphas().cend())
            return *found;
    }
    // Fitted outside the lock, so other threads need not wait through up to 49 contrast checks.
    // Two threads may fit the same palette at once; both reach the same value, so the second
    // insert changes nothing.
    const double fitted = fitGlow(palette, blend);
    QMutexLocker locked(&glowAlphasLock);
    glowAlphas().insert(key, fitted);
    return fitted;
}

int wordGlowFittedCount()
{
    QMutexLocker locked(&glowAlphasLock);
    return int(glowAlphas().size());
}

} // namespace sq
