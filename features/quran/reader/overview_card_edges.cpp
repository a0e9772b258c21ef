/*
 * Works out the edges of a page card as a list of pieces and draws them either with a QPainter or
 * as scene-graph nodes. styleFor picks the colours, piecesFor turns them and a rectangle into
 * pieces, and both paintCard and updatePaintNode walk that list, so a change of shape belongs in
 * piecesFor. The list runs from back to front and holds full-strength colours; progress is applied
 * only when drawing. The shadow is cut from one patch built on first use, so a large card keeps
 * its corners' size while the middle stretches.
 */
#include "features/quran/reader/overview_card_edges.h"

#include "core/kit/kit_painters.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGOpacityNode>
#include <QtQuick/QSGRectangleNode>
#include <QtQuick/QSGTransformNode>

#include <algorithm>
#include <array>
#include <cmath>

namespace sq {

namespace {

QColor cardAlpha(QColor colour, double factor)
{
    colour.setAlphaF(float(std::clamp(colour.alphaF() * factor, 0.0, 1.0)));
    return colour;
}

QColor cardBlack(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

// The blur's reach (three sigmas), a corner slice's side on screen (the reach on both sides of
// the card's edge) and the shortest side sliced; a patch pixel covers two screen pixels.
constexpr int kReach = 90;
constexpr int kCorner = 2 * kReach;
// With a reach of 90 this is 362: both the side of the square blurred for the patch and the
// shortest card side drawn with a stretched middle.
constexpr int kSliced = 2 * (kCorner + 1);
constexpr int kPatchScale = 2;
constexpr int kPatchCorner = kCorner / kPatchScale;
constexpr int kPatchSide = 2 * kPatchCorner + 1;
// The slices are laid out from kReach but the blur is made from the sigma; changing one alone
// stops the build here.
static_assert(kReach == int(OverviewCardEdges::kShadowSigma * 3));

// The shade's gradient, black from opaque to nothing left to right.
constexpr int kShadeTexels = 16;

QImage shadeStrip()
{
    QImage strip(kShadeTexels, 1, QImage::Format_ARGB32_Premultiplied);
    // Each texel takes the gradient at its own centre, hence the half: the first has alpha 247 and
    // the last 8.
    for (int x = 0; x < kShadeTexels; ++x)
        strip.setPixel(x, 0, qPremultiply(qRgba(0, 0, 0, int(std::lround(255 * (1 - (x + 0.5) / kShadeTexels))))));
    return strip;
}

// One axis of the shadow's nine slices: up to three spans on screen and the patch spans they
// show. A side long enough has its two corners at full size and its straight middle stretched;
// a shorter one keeps the corners' falloff, cut where they meet.
struct Span
{
    double from = 0;
    double to = 0;
    double sourceFrom = 0;
    double sourceTo = 0;
};

std::array<Span, 3> shadowSpans(double outerFrom, double outerTo, bool sliced)
{
    if (sliced) {
        // The middle reads only the inner half of the single middle pixel, 90.25 to 90.75, so that
        // stretching it under linear filtering takes in little of the corners beside it.
        return {{{outerFrom, outerFrom + kCorner, 0, kPatchCorner},
                 {outerFrom + kCorner, outerTo - kCorner, kPatchCorner + 0.25, kPatchCorner + 0.75},
                 {outerTo - kCorner, outerTo, kPatchCorner + 1, kPatchSide}}};
    }
    const double middle = (outerFrom + outerTo) / 2;
    // Half the outer length in patch pixels, held to one corner so that neither half reads the
    // other's side. A card 100 wide has an outer length of 280 and halves of 140, which show patch
    // pixels 0 to 70 and 111 to 181. The middle span is empty and appendShadow skips it.
    const double reach = std::min<double>(kPatchCorner, (middle - outerFrom) / kPatchScale);
    return {{{outerFrom, middle, 0, reach}, {middle, middle, 0, 0}, {middle, outerTo, kPatchSide - reach, kPatchSide}}};
}

// Cuts a slice to the screen's [lo, hi] along x, its source with it.
bool clipSliceX(QRectF& rect, QRectF& source, double lo, double hi)
{
    const double left = std::max(rect.left(), lo);
    const double right = std::min(rect.right(), hi);
    if (!(right > left))
        return false;
    // Taken before rect is overwritten; the width can't be zero once right lies beyond left. A
    // slice 180 wide showing 90 patch pixels has 0.5 per pixel, and cut at its half keeps source
    // pixels 45 to 90.
    const double perPixel = source.width() / rect.width();
    source = QRectF(source.left() + (left - rect.left()) * perPixel, source.top(), (right - left) * perPixel, source.height());
    rect = QRectF(left, rect.top(), right - left, rect.height());
    return true;
}

void appendShadow(QList<OverviewCardPiece>& pieces, const QRectF& r, bool odd, const QColor& colour)
{
    const QRectF target = r.translated(0, OverviewCardEdges::kShadowDrop);
    const QRectF outer = target.adjusted(-kReach, -kReach, kReach, kReach);
    const auto xs = shadowSpans(outer.left(), outer.right(), target.width() >= kSliced);
    const auto ys = shadowSpans(outer.top(), outer.bottom(), target.height() >= kSliced);
    // Only on the card's outer side: the spine's side stays clean for the facing page.
    const double far = 1e9;
    // The cut is along x only, so the blur still runs above and below the card. On an odd card 400
    // wide the left corner spans 90 either side of the binding, and the 90 beyond it are dropped.
    const double lo = odd ? r.left() : -far;
    const double hi = odd ? far : r.right();
    for (const Span& y : ys) {
        for (const Span& x : xs) {
            if (!(x.to > x.from) || !(y.to > y.from))
                continue;
            QRectF rect(QPointF(x.from, y.from), QPointF(x.to, y.to));
            QRectF source(QPointF(x.sourceFrom, y.sourceFrom), QPointF(x.sourceTo, y.sourceTo));
            if (clipSliceX(rect, source, lo, hi))
                pieces.append({OverviewCardPiece::Kind::Shadow, rect, colour, source, false});
        }
    }
}

// Children rebuilt after the first frame keep their place under the software renderer only
// below a transform node (the identity here). The textures are the node's own, made from the
// shared images.
class CardNode : public QSGTransformNode
{
public:
    QSGOpacityNode* fade = nullptr;
    QSGTexture* shadow = nullptr;
    QSGTexture* shade = nullptr;

    // The image nodes point at the textures without owning them, so the nodes go first and the
    // textures after.
    ~CardNode() override
    {
        clear();
        delete shadow;
        delete shade;
    }
    void clear()
    {
        if (!fade)
            return;
        removeChildNode(fade);
        delete fade; // with its children
        // updatePaintNode may return without building a new fade, and the next clear must then
        // find nothing to delete.
        fade = nullptr;
    }
};

QSGNode* under(QSGNode* parent, double opacity)
{
    auto* node = new QSGOpacityNode;
    node->setOpacity(opacity);
    parent->appendChildNode(node);
    return node;
}

} // namespace

OverviewCardStyle OverviewCardEdges::styleFor(Part part, bool dark, const QColor& accent, bool odd)
{
    OverviewCardStyle style;
    if (part == Part::Back) {
        style.shadow = cardBlack(dark ? 0.32 : 0.1);
        return style;
    }
    style.border = accent;
    style.edgeShade = cardBlack(dark ? 0.28 : 0.07);
    if (odd)
        style.spine = cardAlpha(accent, 0.5);
    return style;
}

const QImage& OverviewCardEdges::shadowPatch()
{
    static const QImage patch = [] {
        // The blurred square, then its four corners and one pixel of its straight middle at
        // half the resolution (the blur is smooth enough to be drawn at twice its size).
        int padding = 0;
        const QImage mask = blurredRoundedRect(QSizeF(kSliced, kSliced), 0, kShadowSigma, &padding);
        const int full = 2 * kCorner + 1;
        // Maps a pixel of the full-size picture, 0 to 360, to the mask. The first 180 come from
        // the mask's start and the last 180 from its end, whatever the mask's width; pixel 180
        // comes from its centre.
        const auto maskAt = [&](int c) { return c < kCorner ? c : c == kCorner ? mask.width() / 2 : c + mask.width() - full; };
        // The first of the two full-size pixels behind a patch pixel: 89 starts at 178, the middle
        // 90 is pixel 180 alone, 91 starts at 181, and the last, 180, covers 359 and 360.
        const auto fullAt = [](int u) { return u < kPatchCorner ? 2 * u : u == kPatchCorner ? kCorner : kCorner + 1 + 2 * (u - kPatchCorner - 1); };
        QImage out(kPatchSide, kPatchSide, QImage::Format_ARGB32_Premultiplied);
        for (int v = 0; v < kPatchSide; ++v) {
            for (int u = 0; u < kPatchSide; ++u) {
                const int x0 = fullAt(u);
                const int y0 = fullAt(v);
                const int x1 = u == kPatchCorner ? x0 : x0 + 1;
                const int y1 = v == kPatchCorner ? y0 : y0 + 1;
                // The mean of four alphas, the 2 rounding it to nearest. In the middle row or
                // column the same pixel is counted twice, so the divisor stays 4.
                const int sum = qAlpha(mask.pixel(maskAt(x0), maskAt(y0))) + qAlpha(mask.pixel(maskAt(x1), maskAt(y0)))
                    + qAlpha(mask.pixel(maskAt(x0), maskAt(y1))) + qAlpha(mask.pixel(maskAt(x1), maskAt(y1)));
                out.setPixel(u, v, qRgba(0, 0, 0, (sum + 2) / 4));
            }
        }
        return out;
    }();
    return patch;
}

QList<OverviewCardPiece> OverviewCardEdges::piecesFor(const QRectF& r, bool odd, const OverviewCardStyle& style)
{
    QList<OverviewCardPiece> pieces;
    if (r.isEmpty())
        return pieces;
    if (style.shadow)
        appendShadow(pieces, r, odd, *style.shadow);
    const double spineX = odd ? r.left() : r.right();
    if (style.edgeShade) {
        // A card 300 wide gets a band of 5.4; from about 444 on it stays at 8.
        const double w = std::min(0.018 * r.width(), 8.0);
        const QRectF band = odd ? QRectF(r.left(), r.top(), w, r.height()) : QRectF(r.right() - w, r.top(), w, r.height());
        pieces.append({OverviewCardPiece::Kind::Shade, band, *style.edgeShade, {}, !odd});
    }
    if (style.spine)
        pieces.append({OverviewCardPiece::Kind::Fill, QRectF(spineX - 0.6, r.top(), 1.2, r.height()), *style.spine, {}, false});
    if (style.border) {
        // Three pixels just outside the card, open on the spine's side.
        const double stroke = 3;
        const double from = odd ? spineX : r.left() - stroke;
        const double to = odd ? r.right() + stroke : spineX;
        const double outerX = odd ? r.right() : r.left() - stroke;
        const auto fill = [&](const QRectF& rect) { pieces.append({OverviewCardPiece::Kind::Fill, rect, *style.border, {}, false}); };
        // The top and bottom strips run through the outer corner and the side strip fits between
        // them, so none overlap and a translucent accent isn't doubled there. For an odd card from
        // x 10 to 110, they run from 10 to 113 and the side from 110 to 113.
        fill(QRectF(from, r.top() - stroke, to - from, stroke));
        fill(QRectF(outerX, r.top(), stroke, r.height()));
        fill(QRectF(from, r.bottom(), to - from, stroke));
    }
    return pieces;
}

void OverviewCardEdges::paintCard(QPainter* painter, const QRectF& r, double t, bool odd, const OverviewCardStyle& style)
{
    // Written as a negated test so that a NaN progress also draws nothing.
    if (!(t > 0) || r.isEmpty())
        return;
    t = std::min(t, 1.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (const OverviewCardPiece& piece : piecesFor(r, odd, style)) {
        switch (piece.kind) {
        case OverviewCardPiece::Kind::Fill:
            painter->fillRect(piece.rect, cardAlpha(piece.colour, t));
            break;
        case OverviewCardPiece::Kind::Shadow:
            // The patch is black and carries the falloff, so only the colour's alpha is used. The
            // other kinds put their strength in the colour and need the opacity back at 1.
            painter->setOpacity(piece.colour.alphaF() * t);
            painter->drawImage(piece.rect, shadowPatch(), piece.source);
            painter->setOpacity(1);
            break;
        case OverviewCardPiece::Kind::Shade: {
            const double spineX = piece.fromRight ? piece.rect.right() : piece.rect.left();
            QLinearGradient shade(QPointF(spineX, 0), QPointF(piece.fromRight ? piece.rect.left() : piece.rect.right(), 0));
            const QColor c = cardAlpha(piece.colour, t);
            shade.setColorAt(0, c);
            shade.setColorAt(1, cardAlpha(c, 0));
            painter->fillRect(piece.rect, shade);
            break;
        }
        }
    }
    painter->restore();
}

OverviewCardEdges::OverviewCardEdges(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
}

QList<OverviewCardPiece> OverviewCardEdges::pieces() const
{
    if (!(m_progress > 0))
        return {};
    // The item starts bleed to the left of and above the leaf, so a card at the leaf's 0, 0 lies
    // at 96, 96 in the back and 4, 4 in the front.
    return piecesFor(m_cardRect.translated(bleed(), bleed()), m_odd, styleFor(m_part, m_dark, m_accent, m_odd));
}

QSGNode* OverviewCardEdges::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<CardNode*>(old);
    if (!node)
        node = new CardNode;
    // The pieces are rebuilt on each update, while the node and its textures are kept, even when
    // there is nothing to draw.
    node->clear();
    const QList<OverviewCardPiece> drawn = pieces();
    if (drawn.isEmpty() || !window())
        return node;
    node->fade = new QSGOpacityNode;
    node->fade->setOpacity(std::min(m_progress, 1.0));
    node->appendChildNode(node->fade);
    // The texture is taken by reference so that the first use stores it in the node;
    // setOwnsTexture(false) keeps it when clear deletes the image nodes.
    const auto image = [&](QSGTexture*& texture, const QImage& from) {
        if (!texture) {
            texture = window()->createTextureFromImage(from);
            texture->setFiltering(QSGTexture::Linear);
        }
        QSGImageNode* n = window()->createImageNode();
        n->setTexture(texture);
        n->setOwnsTexture(false);
        n->setFiltering(QSGTexture::Linear);
        return n;
    };
    // The shadow's slices share one opacity, the shadow colour's.
    QSGNode* shadowLayer = nullptr;
    for (const OverviewCardPiece& piece : drawn) {
        switch (piece.kind) {
        case OverviewCardPiece::Kind::Fill: {
            QSGRectangleNode* n = window()->createRectangleNode();
            n->setRect(piece.rect);
            n->setColor(piece.colour);
            node->fade->appendChildNode(n);
            break;
        }
        case OverviewCardPiece::Kind::Shadow: {
            // One layer for all slices keeps the stacking order only because piecesFor lists them
            // first and together.
            if (!shadowLayer)
                shadowLayer = under(node->fade, piece.colour.alphaF());
            QSGImageNode* n = image(node->shadow, shadowPatch());
            n->setRect(piece.rect);
            n->setSourceRect(piece.source);
            shadowLayer->appendChildNode(n);
            break;
        }
        case OverviewCardPiece::Kind::Shade: {
            static const QImage strip = shadeStrip();
            QSGImageNode* n = image(node->shade, strip);
            n->setRect(piece.rect);
            n->setSourceRect(QRectF(0, 0, kShadeTexels, 1));
            if (piece.fromRight)
                n->setTextureCoordinatesTransform(QSGImageNode::MirrorHorizontally);
            under(node->fade, piece.colour.alphaF())->appendChildNode(n);
            break;
        }
        }
    }
    return node;
}

} // namespace sq
