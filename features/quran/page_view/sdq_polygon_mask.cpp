/*
 * Draws another item's layer texture inside a polygon, and supplies the geometry this takes:
 * spans, area and triangles. At each sync updatePaintNode fetches the source's texture and keeps a
 * MaskNode, which builds either one clip made of triangles or, for the software renderer, rows of
 * rectangular clips. The clips are rebuilt only when m_shapeDirty is set, while texture and
 * rectangle are handed on at every sync. The texture has to be set after a build, because new
 * image nodes start without one.
 */
#include "features/quran/page_view/sdq_polygon_mask.h"

#include <QtGui/QPolygonF>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGClipNode>
#include <QtQuick/QSGGeometry>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGRendererInterface>
#include <QtQuick/QSGTexture>
#include <QtQuick/QSGTextureProvider>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sq {

// Collects where the edges cross the line, sorts the crossings and pairs them as entry and exit.
// For the square (0,0), (4,0), (4,4), (0,4) at y = 1 the upright edges give 4 and 0, hence the
// span 0 to 4. Horizontal edges fail both halves of the test, so the division never meets a zero
// height.
QList<std::pair<double, double>> sdqPolygonSpans(const QList<QPointF>& polygon, double y)
{
    QList<double> xs;
    const qsizetype n = polygon.size();
    if (n < 3)
        return {};
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = polygon[i];
        // The modulo joins the last point to the first, so callers need not repeat the first
        // point.
        const QPointF& b = polygon[(i + 1) % n];
        // Half-open in y so a vertex on the line counts once.
        if ((a.y() <= y && y < b.y()) || (b.y() <= y && y < a.y()))
            xs.append(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
    }
    std::sort(xs.begin(), xs.end());
    QList<std::pair<double, double>> spans;
    for (qsizetype i = 0; i + 1 < xs.size(); i += 2) {
        // Crossings that coincide enclose nothing and are left out.
        if (xs[i + 1] > xs[i])
            spans.append({xs[i], xs[i + 1]});
    }
    return spans;
}

// A square of side 4 sums to 32 and gives 16. The absolute value makes the direction of the points
// irrelevant, and fewer than three points give 0.
double sdqPolygonArea(const QList<QPointF>& polygon)
{
    double twice = 0;
    const qsizetype n = polygon.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % n];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

namespace {

// Twice the signed area of the triangle o, a, b: zero when the points lie on one line, and
// positive for a turn in the direction that sdqPolygonTriangles gives its ring.
double cross(const QPointF& o, const QPointF& a, const QPointF& b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Expects a, b, c in the positive direction. A point on an edge counts as inside, so a corner that
// only touches a candidate ear still blocks it.
bool inTriangle(const QPointF& p, const QPointF& a, const QPointF& b, const QPointF& c)
{
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

} // namespace

// Cuts off one convex corner at a time whose triangle holds no other corner, until three points
// remain. A simple polygon of five points gives three triangles, or nine points.
QList<QPointF> sdqPolygonTriangles(const QList<QPointF>& polygon)
{
    if (polygon.size() < 3 || sdqPolygonArea(polygon) <= 0)
        return {};
    // Counter-clockwise (in y-down coordinates the sign only picks the turn to clip).
    QList<QPointF> ring = polygon;
    double twice = 0;
    for (qsizetype i = 0; i < ring.size(); ++i)
        twice += ring[i].x() * ring[(i + 1) % ring.size()].y() - ring[(i + 1) % ring.size()].x() * ring[i].y();
    // With the signed area made positive, a positive cross product below marks a convex corner.
    if (twice < 0)
        std::reverse(ring.begin(), ring.end());
    QList<QPointF> triangles;
    triangles.reserve(3 * (ring.size() - 2));
    // Each round removes a corner or leaves the loop; this count is a further bound, 25 rounds for
    // five points.
    qsizetype guard = ring.size() * ring.size();
    while (ring.size() > 3 && guard-- > 0) {
        const qsizetype n = ring.size();
        bool clipped = false;
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF& a = ring[(i + n - 1) % n];
            const QPointF& b = ring[i];
            const QPointF& c = ring[(i + 1) % n];
            if (cross(a, b, c) <= 0)
                continue; // a reflex or flat corner is no ear
            bool empty = true;
            for (qsizetype j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n)
                    continue;
                empty = !inTriangle(ring[j], a, b, c);
            }
            if (!empty)
                continue;
            // Copied out before the removal, which shifts the elements that a, b and c refer to.
            // The search then starts over, since the neighbours have changed.
            triangles << a << b << c;
            ring.removeAt(i);
            clipped = true;
            break;
        }
        if (!clipped)
            break; // not simple: what is left stays uncovered
    }
    // After an early stop more than three corners remain, and nothing is added for them.
    if (ring.size() == 3)
        triangles << ring[0] << ring[1] << ring[2];
    return triangles;
}

namespace {

// The mask's scene graph. The layer's texture is brought up to date before each frame (its
// consumer's duty) and every image node is told when it changed, so the software renderer
// repaints them.
class MaskNode : public QSGNode
{
public:
    explicit MaskNode(bool software)
        : software(software)
    {
        // The renderer calls preprocess only on nodes that carry this flag.
        setFlag(UsePreprocess);
    }
    ~MaskNode() override { clear(); }

    void preprocess() override
    {
        // An ordinary texture, or none, gives null here and needs no update.
        auto* dynamic = qobject_cast<QSGDynamicTexture*>(texture);
        if (dynamic && dynamic->updateTexture()) {
            for (QSGImageNode* image : std::as_const(images))
                image->markDirty(DirtyMaterial);
        }
    }

    void clear()
    {
        while (QSGNode* child = firstChild()) {
            removeChildNode(child);
            delete child; // a clip node deletes its image with it
        }
        images.clear();
    }

    void setTexture(QSGTexture* t, const QRectF& rect)
    {
        texture = t;
        // Taken afresh on each call, in texture pixels, because the layer may have been resized.
        const QRectF source(QPointF(0, 0), QSizeF(t->textureSize()));
        for (QSGImageNode* image : std::as_const(images)) {
            image->setTexture(t);
            image->setRect(rect);
            image->setSourceRect(source);
        }
    }

    // Leaves the new image nodes without texture or rectangle, so setTexture has to follow before
    // they are drawn.
    void build(QQuickWindow* window, const QRectF& rect, const QList<QPointF>& points)
    {
        clear();
        if (software) {
            const QRectF box = QPolygonF(points).boundingRect() & rect;
            if (box.isEmpty())
                return;
            // A box 300 high gets 300 rows of height 1; one 5000 high is held to 1024 rows of
            // about 4.9 each, so slanted edges become coarser steps.
            const int rows = std::clamp(int(std::ceil(box.height())), 1, SdqPolygonMaskItem::kMaxRows);
            const double step = box.height() / rows;
            for (int r = 0; r < rows; ++r) {
                const double top = box.top() + r * step;
                // Sampled at the middle of the row. A concave polygon can give several spans, and
                // each gets its own clip and image. A span may reach sideways past the item, but
                // the image covers only the item's rectangle.
                for (const auto& [x0, x1] : sdqPolygonSpans(points, top + step / 2)) {
                    auto* clip = new QSGClipNode;
                    clip->setIsRectangular(true);
                    clip->setClipRect(QRectF(QPointF(x0, top), QPointF(x1, top + step)));
                    addImage(window, clip);
                    appendChildNode(clip);
                }
            }
            return;
        }
        const QList<QPointF> triangles = sdqPolygonTriangles(points);
        if (triangles.isEmpty())
            return;
        auto* clip = new QSGClipNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), int(triangles.size()));
        // The default mode is a strip, which would join the separate triangles.
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        QSGGeometry::Point2D* v = geometry->vertexDataAsPoint2D();
        for (qsizetype i = 0; i < triangles.size(); ++i)
            v[i].set(float(triangles[i].x()), float(triangles[i].y()));
        clip->setGeometry(geometry);
        // The clip deletes its geometry along with itself, so clear needs to free only the clip.
        clip->setFlag(OwnsGeometry);
        clip->setIsRectangular(false);
        clip->setClipRect(QPolygonF(points).boundingRect());
        addImage(window, clip);
        appendChildNode(clip);
    }

    const bool software;
    // Borrowed from the source's provider and set at every sync; neither this node nor its images
    // delete it.
    QSGTexture* texture = nullptr;
    QList<QSGImageNode*> images;

private:
    void addImage(QQuickWindow* window, QSGClipNode* clip)
    {
        QSGImageNode* image = window->createImageNode();
        // All the images share one texture that belongs to the provider.
        image->setOwnsTexture(false);
        image->setFiltering(QSGTexture::Linear);
        // A layer is mirrored vertically for sampling (ShaderEffectSource's default), which the
        // GPU layers undo for a framebuffer whose y runs up; the software layer mirrors as told.
        if (software)
            image->setTextureCoordinatesTransform(QSGImageNode::MirrorVertically);
        image->setFlag(OwnedByParent);
        clip->appendChildNode(image);
        images.append(image);
    }
};

} // namespace

SdqPolygonMaskItem::SdqPolygonMaskItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void SdqPolygonMaskItem::setSource(QQuickItem* source)
{
    if (source == m_source)
        return;
    m_source = source;
    disconnect(m_textureWatch); // watched again at the next sync, on the render thread
    emit sourceChanged();
    update();
}

void SdqPolygonMaskItem::setPoints(const QList<QPointF>& points)
{
    if (points == m_points)
        return;
    m_points = points;
    m_shapeDirty = true;
    emit pointsChanged();
    update();
}

// A new texture from the provider schedules an update, and the sync that follows picks it up.
void SdqPolygonMaskItem::watchProvider(QSGTextureProvider* provider)
{
    // Only on the render thread (a layer's provider made before the scene graph is has no
    // graphics to draw with); the connection queues to this item.
    disconnect(m_textureWatch);
    m_textureWatch = connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update, Qt::QueuedConnection);
}

void SdqPolygonMaskItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Points and rectangle are in the item's own coordinates, so moving the item leaves the clips
    // valid.
    if (newGeometry.size() != oldGeometry.size()) {
        m_shapeDirty = true;
        update();
    }
}

void SdqPolygonMaskItem::releaseResources()
{
    disconnect(m_textureWatch);
    m_shapeDirty = true;
}

QSGNode* SdqPolygonMaskItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<MaskNode*>(old);
    QSGTextureProvider* provider = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    QSGTexture* texture = provider ? provider->texture() : nullptr;
    // An empty connection means the provider is not watched yet. Watching starts even before a
    // texture exists, so that its arrival triggers a repaint.
    if (!m_textureWatch && provider)
        watchProvider(provider);
    // Returning null does not free the old node, so it is deleted here.
    if (!texture || m_points.size() < 3 || width() <= 0 || height() <= 0) {
        delete node;
        m_shapeDirty = true;
        return nullptr;
    }
    const bool software = window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    // The two kinds of clip are not interchangeable, so a node built for the other renderer is
    // replaced.
    if (node && node->software != software) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new MaskNode(software);
        m_shapeDirty = true;
    }
    if (m_shapeDirty) {
        node->build(window(), boundingRect(), m_points);
        m_shapeDirty = false;
    }
    node->setTexture(texture, boundingRect());
    return node;
}

} // namespace sq
