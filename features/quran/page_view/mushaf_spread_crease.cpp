/*
 * Draws two thin vertical lines for a mushaf page: the hairline at the fold of a spread and the
 * line along the page's outer edge. Setters signal a change only when a value differs, which
 * schedules a repaint; updatePaintNode() then works out colour, rectangle and opacity afresh and
 * puts them into a BandNode kept between frames. The colour is baked into small textures, so a new
 * colour rebuilds the nodes, while movement and fading only adjust existing ones. Both lines
 * depend on the full-page progress t, through which the page's frame fades in.
 */
#include "features/quran/page_view/mushaf_spread_crease.h"

#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGOpacityNode>
#include <QtQuick/QSGRectangleNode>
#include <QtQuick/QSGTransformNode>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace sq {

namespace {

// Binding-side insets of the pages whose text stands apart from the usual 96 units.
constexpr std::array<int, 10> kFirstInsets{106, 76, 128, 98, 80, 74, 88, 68, 104, 32}; // pages 3..12
constexpr int kUsualInset = 96;

// Blends each channel linearly, with t = 0 giving `from` and t = 1 giving `to`; the result is
// opaque whatever alpha the inputs had. From 255 to 58 at 0.62 gives 133.
QRgb mixed(QRgb from, QRgb to, double t)
{
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
}

// Replaces the colour's own alpha rather than scaling it; 0.22 becomes 56 of 255.
QRgb withAlpha(QRgb colour, double alpha)
{
    return qRgba(qRed(colour), qGreen(colour), qBlue(colour), int(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
}

double devicePixelRatioOf(const QQuickItem* item)
{
    return item->window() ? item->window()->effectiveDevicePixelRatio() : 1.0;
}

// A 1-pixel-wide strip in the colour whose alpha follows `profile` (0..1) from top to bottom.
QImage alphaStrip(const QColor& colour, int rows, const std::function<double(double)>& profile)
{
    QImage image(1, rows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rows; ++y) {
        QColor c = colour;
        // The profile is sampled at the row's centre, so 64 rows run from about 0.008 to 0.992,
        // and it scales the alpha the colour already has.
        c.setAlphaF(float(colour.alphaF() * std::clamp(profile((y + 0.5) / rows), 0.0, 1.0)));
        // setPixel stores the value as it is, so it must be premultiplied to match the image
        // format.
        image.setPixel(0, y, qPremultiply(c.rgba()));
    }
    return image;
}

// Children added after the first frame keep their place under the software renderer only
// below a transform node (the identity here).
class BandNode : public QSGTransformNode
{
public:
    QSGOpacityNode* fade = nullptr;
    QSGImageNode* head = nullptr;
    QSGRectangleNode* middle = nullptr;
    QSGImageNode* foot = nullptr;
    QSGImageNode* line = nullptr;
    // The colour the textures were made with; a different one means they must be made again.
    QRgb colour = 0;

    // Resets every pointer along with the nodes, because updatePaintNode() takes a null `fade` as
    // the sign to build anew.
    void clear()
    {
        if (!fade)
            return;
        removeChildNode(fade);
        delete fade; // with its children
        fade = nullptr;
        head = foot = line = nullptr;
        middle = nullptr;
        colour = 0;
    }
    ~BandNode() override { clear(); }
};

} // namespace

int mushafBindingInset(int page)
{
    // Must come before the table lookup, which relies on page - 3 not being negative: page 3 reads
    // entry 0 (106), page 12 entry 9 (32).
    if (page < 3 || page > 602)
        return 0;
    if (page <= 12)
        return kFirstInsets[size_t(page - 3)];
    if (page == 60 || page == 138)
        return 136;
    if (page == 282)
        return 8;
    return kUsualInset;
}

// The crease sits 6 units nearer the binding than the text: 90 for a usual page, 2 for page 282,
// and 0 rather than -6 for pages without an inset.
double mushafCreaseInset(int page)
{
    return std::max(0, mushafBindingInset(page) - 6);
}

// Undoes the sRGB curve per channel before weighting, giving 0 for black and 1 for white; alpha is
// ignored.
double mushafRelativeLuminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

MushafCreaseInks MushafCreaseInks::of(const MushafPalette& palette)
{
    MushafCreaseInks inks;
    inks.shade = 0;
    inks.highlight = 0;
    if (palette.isDark()) {
        inks.blend = Blend::SourceOver;
        // A black line would vanish on nearly black paper, so a faint white one takes over there.
        // For greys the switch lies between 6 (about 0.0018, white line) and 7 (about 0.0021,
        // black line).
        inks.line = mushafRelativeLuminance(palette.paper()) >= 0.002 ? qRgba(0, 0, 0, 140) : qRgba(255, 255, 255, 19);
    } else {
        inks.blend = Blend::Multiply;
        inks.line = withAlpha(mixed(palette.paper(), qRgb(0x3A, 0x28, 0x12), 0.62), 0.22);
    }
    return inks;
}

QRgb MushafCreaseInks::drawnOver(QRgb paper) const
{
    // A source-over ink needs no paper mixed in and is used as it is.
    if (blend != Blend::Multiply)
        return line;
    const auto times = [](int a, int b) { return (a * b + 127) / 255; };
    // Multiplying by the paper beforehand lets ordinary source-over drawing give the multiply
    // result on opaque paper of that colour. The alpha stays the line's own.
    return qRgba(times(qRed(line), qRed(paper)), times(qGreen(line), qGreen(paper)), times(qBlue(line), qBlue(paper)),
                 qAlpha(line));
}

// Returns top, bottom and the distance from the spine to the crease. Without geometry it follows
// the image rectangle; with it, the span moves towards the frame's border as the frame fades in.
MushafCreaseSpan mushafCreaseSpan(QSizeF size, bool odd, const QRectF& imageRect, double inset,
                                  const SdqFullPageGeometry* geometry, double t)
{
    const double amount = geometry ? t : 0.0;
    const QRectF r = geometry && amount > 0 ? geometry->rectFromBody(imageRect, amount) : imageRect;
    // The spine is the left edge of an odd page and the right edge of an even one; measuring from
    // it lets both share the arithmetic below.
    const auto fromSpine = [&](double x) { return odd ? x : size.width() - x; };
    // The inset is in body units, so it is scaled by the drawn width: an image drawn at half the
    // body width turns 90 into 45.
    const double w = fromSpine(odd ? r.left() : r.right()) + inset * r.width() / SdqPagePlacement::kBodyWidth;
    const double f = geometry ? sdqFrameOpacity(amount) : 0.0;
    // Also guards the null case: without geometry f is 0, so the dereferences below are not
    // reached.
    if (!(f > 0))
        return {imageRect.top(), imageRect.bottom(), w};
    // The frame's border: 276 art units inside its binding edge, from 548 to 6736.
    const SdqMat3 m = geometry->canvasToPage(amount);
    const double x = geometry->layout().spineEdge(odd) + (odd ? 276 : -276);
    // The border may only narrow the width, not push it beyond the text's inset.
    const double c = std::min(w, fromSpine(m.apply(QPointF(x, geometry->layout().rect().height() / 2)).x()));
    const double yTop = m.apply(QPointF(x, 548)).y();
    const double yBottom = m.apply(QPointF(x, 6736)).y();
    // Each value is interpolated by the frame's opacity: with w = 40, c = 20 and f = 0.5 the width
    // is 30.
    return {r.top() + (yTop - r.top()) * f, r.bottom() + (yBottom - r.bottom()) * f, w + (c - w) * f};
}

// ---------------------------------------------------------------------------------------
// The crease.

double MushafSpreadCrease::fadeLength(double height)
{
    // Six per cent of the height within 8 to 48 units: 500 gives 30, 100 gives 8, 1000 gives 48.
    return std::clamp(0.06 * height, 8.0, 48.0);
}

MushafSpreadCrease::MushafSpreadCrease(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
    connect(this, &MushafSpreadCrease::changed, this, &QQuickItem::update);
    connect(this, &MushafSpreadCrease::tChanged, this, &QQuickItem::update);
}

void MushafSpreadCrease::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit changed();
}

void MushafSpreadCrease::setImageRect(const QRectF& rect)
{
    if (rect == m_imageRect)
        return;
    m_imageRect = rect;
    emit changed();
}

void MushafSpreadCrease::setPalette(const MushafPalette& palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit changed();
}

void MushafSpreadCrease::setGeometryValue(const QVariant& value)
{
    // A variant holding no geometry yields a null pointer, which puts the crease back on the plain
    // image rectangle.
    setGeometry(value.value<SdqFullPageGeometryPtr>());
}

void MushafSpreadCrease::setGeometry(SdqFullPageGeometryPtr geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = std::move(geometry);
    emit changed();
}

void MushafSpreadCrease::setT(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    emit tChanged();
}

void MushafSpreadCrease::setOverview(double progress)
{
    if (progress == m_overview)
        return;
    m_overview = progress;
    emit changed();
}

std::optional<MushafSpreadCrease::Band> MushafSpreadCrease::band() const
{
    // Overview progress fades the crease out: 0 shows it fully, 1 removes it.
    const double o = 1 - std::clamp(m_overview, 0.0, 1.0);
    // The negated comparisons reject NaN as well as zero and negative values.
    if (!(o > 0) || !(width() > 0) || !(height() > 0))
        return std::nullopt;
    const bool odd = m_page % 2 == 1;
    const MushafCreaseSpan span =
        mushafCreaseSpan(size(), odd, m_imageRect, mushafCreaseInset(m_page), m_geometry.get(), m_t);
    // The width only decides whether there is a crease at all; the line's thickness is the
    // hairline set below.
    if (!(span.width > 1) || !(span.bottom > span.top))
        return std::nullopt;
    // Only the odd page draws: in a spread the one hairline at the fold is its own.
    if (!odd)
        return std::nullopt;
    const QRgb colour = MushafCreaseInks::of(m_palette).drawnOver(m_palette.paper());
    if (qAlpha(colour) == 0)
        return std::nullopt;
    // One device pixel in item units, for example 0.5 at a ratio of 2.
    const double hairline = 1.0 / devicePixelRatioOf(this);
    Band band;
    band.rect = QRectF(0, span.top, hairline, span.bottom - span.top);
    band.colour = QColor::fromRgba(colour);
    band.opacity = o;
    band.fade = fadeLength(span.bottom - span.top);
    return band;
}

QSGNode* MushafSpreadCrease::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // `old` is what this method returned last time, so it is a BandNode or null.
    auto* root = static_cast<BandNode*>(old);
    if (!root)
        root = new BandNode;
    QQuickWindow* w = window();
    const std::optional<Band> b = w ? band() : std::nullopt;
    if (!b) {
        // The empty root is kept, so the line can come back later without a new root.
        root->clear();
        return root;
    }
    const QRgb rgba = b->colour.rgba();
    // Opacity is not part of this comparison, so fading during the overview keeps the textures.
    if (root->fade && root->colour != rgba)
        root->clear();
    if (!root->fade) {
        root->fade = new QSGOpacityNode;
        const QImage ramp = alphaStrip(b->colour, 64, [](double y) { return y; });
        root->head = w->createImageNode();
        root->head->setOwnsTexture(true);
        root->head->setTexture(w->createTextureFromImage(ramp));
        // Uploaded a second time because each image node owns and deletes its texture; a shared
        // one would be deleted twice.
        root->foot = w->createImageNode();
        root->foot->setOwnsTexture(true);
        root->foot->setTexture(w->createTextureFromImage(ramp));
        // The ramp grows opaque downwards, so the foot shows it upside down to fade out at the
        // bottom.
        root->foot->setTextureCoordinatesTransform(QSGImageNode::MirrorVertically);
        root->middle = w->createRectangleNode();
        root->middle->setColor(b->colour);
        root->fade->appendChildNode(root->head);
        root->fade->appendChildNode(root->middle);
        root->fade->appendChildNode(root->foot);
        root->colour = rgba;
        root->appendChildNode(root->fade);
    }
    const QRectF& r = b->rect;
    root->fade->setOpacity(b->opacity);
    root->head->setRect(QRectF(r.left(), r.top(), r.width(), b->fade));
    // Height 500 splits into 30, 440 and 30. Under 16 units the two fades use up the whole height,
    // and the clamp keeps the middle from going negative.
    root->middle->setRect(QRectF(r.left(), r.top() + b->fade, r.width(), std::max(0.0, r.height() - 2 * b->fade)));
    root->foot->setRect(QRectF(r.left(), r.bottom() - b->fade, r.width(), b->fade));
    return root;
}

void MushafSpreadCrease::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The nodes are placed in item coordinates, so a mere move needs no repaint.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

// ---------------------------------------------------------------------------------------
// The page edge line.

MushafBindingEdgeLine::MushafBindingEdgeLine(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &MushafBindingEdgeLine::changed, this, &QQuickItem::update);
    connect(this, &MushafBindingEdgeLine::tChanged, this, &QQuickItem::update);
}

void MushafBindingEdgeLine::setImageRect(const QRectF& rect)
{
    if (rect == m_imageRect)
        return;
    m_imageRect = rect;
    emit changed();
}

void MushafBindingEdgeLine::setOdd(bool odd)
{
    if (odd == m_odd)
        return;
    m_odd = odd;
    emit changed();
}

void MushafBindingEdgeLine::setPalette(const MushafPalette& palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit changed();
}

void MushafBindingEdgeLine::setGilt(bool gilt)
{
    if (gilt == m_gilt)
        return;
    m_gilt = gilt;
    emit changed();
}

void MushafBindingEdgeLine::setT(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    emit tChanged();
}

QColor MushafBindingEdgeLine::colour() const
{
    const bool dark = m_palette.isDark();
    // Stronger on light paper and for gilt; these values replace the accent colour's own alpha.
    const double alpha = dark ? (m_gilt ? 0.42 : 0.3) : (m_gilt ? 0.72 : 0.45);
    return QColor::fromRgba(withAlpha(m_palette.accentColor(), alpha));
}

double MushafBindingEdgeLine::lineWidth() const
{
    // Gilt is 3 units wide at any density, the plain line a single device pixel.
    return m_gilt ? 3.0 : 1.0 / devicePixelRatioOf(this);
}

QRectF MushafBindingEdgeLine::lineRect() const
{
    const QRectF& r = m_imageRect;
    if (!(r.width() > 0 && r.height() > 0))
        return {};
    const double b = lineWidth();
    // 2.2 % of the image width within 4 to 14 units, so 400 gives 8.8.
    const double gap = std::clamp(0.022 * r.width(), 4.0, 14.0);
    double x = 0;
    if (m_odd) {
        const double room = width() - r.right() - b;
        // Odd pages have their outer edge on the right. A gap larger than the room shrinks to it,
        // leaving the line flush with the item's edge; with no room at all the line moves in over
        // the picture's border.
        x = room > 0 ? r.right() + std::min(gap, room) : r.right() - 1 - b / 2;
    } else {
        const double room = r.left() - b;
        // The mirror case on the left: an image starting at 20 with a line of 3 leaves a room of
        // 17, so a gap of 8.8 puts the line at 8.2 to 11.2.
        x = room > 0 ? room - std::min(gap, room) : room + 1;
    }
    return QRectF(x, r.top(), b, r.height());
}

double MushafBindingEdgeLine::opacityNow() const
{
    // The line gives way as the frame appears, so the two cross-fade as t advances.
    return 1 - sdqFrameOpacity(m_t);
}

QSGNode* MushafBindingEdgeLine::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* root = static_cast<BandNode*>(old);
    if (!root)
        root = new BandNode;
    QQuickWindow* w = window();
    const QRectF rect = lineRect();
    const double opacity = opacityNow();
    // lineRect() is empty while the image has no size, which ends here before any texture is made.
    if (!w || rect.isEmpty() || !(opacity > 0)) {
        root->clear();
        return root;
    }
    const QColor c = colour();
    if (root->fade && root->colour != c.rgba())
        root->clear();
    if (!root->fade) {
        // Faded in over the top 18 % and out over the bottom 18 %.
        const QImage strip = alphaStrip(c, 100, [](double y) {
            return y < 0.18 ? y / 0.18 : y > 0.82 ? (1 - y) / 0.18 : 1.0;
        });
        root->fade = new QSGOpacityNode;
        root->line = w->createImageNode();
        root->line->setOwnsTexture(true);
        // The 100 rows are stretched over the whole image height; linear filtering smooths the
        // steps between them.
        root->line->setFiltering(QSGTexture::Linear);
        root->line->setTexture(w->createTextureFromImage(strip));
        root->fade->appendChildNode(root->line);
        root->colour = c.rgba();
        root->appendChildNode(root->fade);
    }
    root->fade->setOpacity(opacity);
    // Width and position are applied on every pass, so a moved or resized image reuses the
    // texture.
    root->line->setRect(rect);
    return root;
}

void MushafBindingEdgeLine::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

} // namespace sq
