/*
 * Records vector drawings as flat arrays of verbs, coordinates and ops, and replays them into an
 * image or through a QPainter. The builder receives the decoder's callbacks, the composer
 * assembles rectangles and finished pictures, and take() on either hands over a picture that is
 * const from then on. An op stores indices into the picture's other arrays, so replay follows the
 * recorded order while geometry is stored once. Fills and rectangles go straight to pixels through
 * a rasteriser where the target allows it; strokes and images go through a painter. render()
 * splits the image into bands of rows shared between threads.
 */
#include "packages/vector_stream/vector_picture.h"

#include "packages/vector_stream/internal/fill_rasteriser.h"
#include "packages/vector_stream/internal/stream_format.h"
#include "packages/vector_stream/vector_stream_decoder.h"

#include <QtCore/QBuffer>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtGui/QImageReader>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace sq {

using vector_stream::FillRasteriser;
using vector_stream::RasterTarget;

namespace {

// Each thread fills with its own rasteriser, which keeps its buffers between fills.
FillRasteriser& rasteriser()
{
    thread_local FillRasteriser r;
    return r;
}

// The threads that draw the bands of a render besides the calling one. Band work never waits
// for anything, so a caller waiting for its bands cannot be held up by a full pool for longer
// than the bands already running take.
QThreadPool& bandPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool; // lives for the process
        p->setObjectName(QStringLiteral("vector bands"));
        // With four render threads the pool gets three, since the calling thread draws too. The
        // lower limit of one keeps the pool able to run helpers when the count is one, because
        // render() takes its thread count from the caller.
        p->setMaxThreadCount(std::max(1, vectorRenderThreads() - 1));
        p->setExpiryTimeout(5000);
        return p;
    }();
    return *pool;
}

// Scales two channels per multiplication: red and blue sit in t, alpha and green in x, each with 8
// spare bits above it for the product. Adding the product's own high byte and 0x80 before the
// shift divides by 255 with rounding. For a channel of 200 at opacity 0.5, a is 128, the product
// 25600, and (25600 + 100 + 128) >> 8 gives 100.
QRgb premultiplied(QRgb colour, double opacity)
{
    QRgb p = qPremultiply(colour);
    if (opacity >= 1)
        return p;
    const quint32 a = quint32(std::clamp(opacity, 0.0, 1.0) * 255 + 0.5);
    quint32 t = (p & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    quint32 x = ((p >> 8) & 0xff00ffu) * a;
    // Alpha and green were shifted down before multiplying, so their results already lie in the
    // right bytes and need masking but no shift back.
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

} // namespace

// Two cores give 2 and sixteen give 4.
int vectorRenderThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

// Rows of an image that one pass draws into, with the transform into the image's pixels.
struct VectorPicture::Band
{
    RasterTarget target;
    QTransform transform;
    // Multiplies the colours of fills and rectangles. A painter used for strokes applies its own
    // opacity instead.
    double opacity = 1;
    // Indexed by op number within one picture, so it must not be passed on to a nested picture,
    // whose ops are numbered separately.
    const std::vector<QRectF>* deviceBounds = nullptr; // of each op's path, when known
    int painterTop = 0; // the target's row at row 0 of the painter for strokes and images
};

// Verbs and coordinates are separate streams, so p has to advance by exactly what a verb consumes:
// a move, a line, a cubic and a close use 2 + 2 + 6 + 0 = 10 floats. A wrong step would shift the
// points of the rest of the path. Values other than the three named verbs count as a close.
template <class Move, class Line, class Cubic, class Close>
void VectorPicture::walkVerbs(const Path& path, Move&& move, Line&& line, Cubic&& cubic, Close&& close) const
{
    const quint8* verb = m_verbs.data() + path.firstVerb;
    const quint8* end = verb + path.verbCount;
    const float* p = m_coordinates.data() + 2 * qsizetype(path.firstPoint);
    for (; verb != end; ++verb) {
        switch (*verb) {
        case vector_stream::VerbMove:
            move(p);
            p += 2;
            break;
        case vector_stream::VerbLine:
            line(p);
            p += 2;
            break;
        case vector_stream::VerbCubic:
            cubic(p);
            p += 6;
            break;
        default:
            close();
            break;
        }
    }
}

// Replays the ops in recorded order, since later ones cover earlier ones. otherPainter is called
// when an op needs a painter, so a picture of plain fills never creates one. Its painter must
// already map picture coordinates to the same pixels as band.transform.
template <class OtherPainter>
void VectorPicture::drawOps(const Band& band, OtherPainter&& otherPainter) const
{
    const QTransform& t = band.transform;
    const QRectF rows(band.target.left, band.target.top, band.target.right - band.target.left,
                      band.target.bottom - band.target.top);
    // Nested pictures drawn on this thread share this rasteriser. That works because a begin() to
    // fill() sequence finishes within one op, before another picture can start its own.
    FillRasteriser& r = rasteriser();
    const double m11 = t.m11(), m12 = t.m12(), m21 = t.m21(), m22 = t.m22(), dx = t.dx(), dy = t.dy();
    auto mapX = [&](const float* p) { return m11 * p[0] + m21 * p[1] + dx; };
    auto mapY = [&](const float* p) { return m12 * p[0] + m22 * p[1] + dy; };
    for (size_t i = 0; i < m_ops.size(); ++i) {
        const Op& op = m_ops[i];
        if (op.kind == Op::Kind::Picture) {
            // drawNested takes a std::function and is no template; otherwise every level of
            // nesting would instantiate drawOps with a new lambda type without end. std::ref
            // passes the callable on without copying it.
            drawNested(band, m_nested[op.index], std::ref(otherPainter));
            continue;
        }
        if (op.kind == Op::Kind::Rect) {
            // Rasterised as the four-cornered path it is, so a band edge never shows in it.
            const QRectF& rect = m_rects[op.index];
            const QRectF bounds = band.deviceBounds ? (*band.deviceBounds)[i] : t.mapRect(rect);
            // The comparisons are strict, so a shape that just touches the rows is still drawn.
            // For rows 100 to 150, a bottom edge at 99.5 is skipped and one at 100 is kept.
            if (bounds.right() < rows.left() || bounds.left() > rows.right() || bounds.bottom() < rows.top()
                || bounds.top() > rows.bottom())
                continue;
            const QPointF corners[] = {t.map(rect.topLeft()), t.map(rect.topRight()), t.map(rect.bottomRight()),
                                       t.map(rect.bottomLeft())};
            r.begin(false, corners[0].x(), corners[0].y());
            r.moveTo(corners[0].x(), corners[0].y());
            for (int c = 1; c < 4; ++c)
                r.lineTo(corners[c].x(), corners[c].y());
            r.closeContour();
            r.fill(band.target, premultiplied(op.colour, band.opacity));
            continue;
        }
        // Pictures and rectangles were dealt with above, so strokes and images are what reaches
        // the painter here.
        if (op.kind != Op::Kind::Fill) {
            paintOther(otherPainter(), op);
            continue;
        }
        const Path& path = m_paths[op.index];
        const QRectF bounds = band.deviceBounds ? (*band.deviceBounds)[i] : t.mapRect(path.bounds);
        // Paths wholly outside the rows are skipped before any of their points is touched.
        if (bounds.right() < rows.left() || bounds.left() > rows.right() || bounds.bottom() < rows.top()
            || bounds.top() > rows.bottom())
            continue;
        r.begin(path.evenOdd, dx, dy);
        walkVerbs(
            path, [&](const float* p) { r.moveTo(mapX(p), mapY(p)); }, [&](const float* p) { r.lineTo(mapX(p), mapY(p)); },
            [&](const float* p) { r.cubicTo(mapX(p), mapY(p), mapX(p + 2), mapY(p + 2), mapX(p + 4), mapY(p + 4)); },
            [&] { r.closeContour(); });
        r.fill(band.target, premultiplied(op.colour, band.opacity));
    }
}

// Draws a nested picture into the same rows with its own transform and clip. The clip narrows the
// target rectangle for fills, and is set on the painter as well once a stroke or image asks for
// one.
void VectorPicture::drawNested(const Band& band, const Nested& nested, const std::function<QPainter&()>& otherPainter) const
{
    Band inner;
    inner.target = band.target;
    // The left factor applies first: a point goes from the nested picture into the outer one, then
    // to device pixels. deviceBounds stays null, so drawOps works out the bounds for this
    // picture's ops itself.
    inner.transform = nested.transform * band.transform;
    inner.opacity = band.opacity;
    inner.painterTop = band.painterTop;
    std::optional<QRect> clip;
    if (nested.clip) {
        if (band.transform.type() > QTransform::TxScale) {
            // A clip turned off the pixel grid is the painter's to cut.
            paintNested(otherPainter(), nested);
            return;
        }
        // Whole pixels, as the painter cuts a clip that is not antialiased.
        const QRectF mapped = band.transform.mapRect(*nested.clip);
        // The edges are rounded, not the width, so two clips that share an edge meet without a gap
        // or overlap. An extent from 10.4 to 20.6 becomes 10 to 21, a width of 11.
        const int left = qRound(mapped.left()), top = qRound(mapped.top());
        clip = QRect(left, top, qRound(mapped.right()) - left, qRound(mapped.bottom()) - top);
        inner.target.left = std::max(inner.target.left, left);
        inner.target.top = std::max(inner.target.top, top);
        inner.target.right = std::min(inner.target.right, left + clip->width());
        inner.target.bottom = std::min(inner.target.bottom, top + clip->height());
        if (inner.target.isEmpty())
            return;
    }
    QPainter* painter = nullptr;
    // The painter is prepared at the first request and keeps that state for the remaining ops of
    // this picture, so the save() and the clip happen at most once per nested picture.
    nested.picture->drawOps(inner, [&]() -> QPainter& {
        if (!painter) {
            painter = &otherPainter();
            painter->save();
            if (clip) {
                const QTransform world = painter->worldTransform();
                painter->resetTransform();
                // With the world transform reset, deviceTransform() holds just what the painter
                // adds beneath it. Setting its inverse makes one painter unit one device pixel,
                // which the already rounded clip needs.
                painter->setWorldTransform(painter->deviceTransform().inverted()); // device pixels
                // The clip is in rows of the whole image while a band's painter starts at
                // painterTop: row 130 in a band starting at 100 becomes row 30.
                painter->setClipRect(clip->translated(0, -band.painterTop), Qt::IntersectClip);
                painter->setWorldTransform(world);
            }
            painter->setWorldTransform(nested.transform, true);
        }
        return *painter;
    });
    // A null pointer means no op asked for a painter, so there is no save() to balance.
    if (painter)
        painter->restore();
}

// Stretches the picture to fill target, with separate factors for the two axes: a 100 by 50
// picture in a 200 by 200 target is scaled by 2 and 4. An empty picture size returns early, which
// also avoids dividing by zero.
void VectorPicture::paint(QPainter& painter, const QRectF& target) const
{
    if (m_size.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    paint(painter);
    painter.restore();
}

// Writes pixels directly when the rasteriser can reproduce what the painter would do. It gets just
// a rectangle, a transform and a colour, so a clip, another composition mode, a perspective
// transform or another pixel format sends the whole picture through the painter.
void VectorPicture::paint(QPainter& painter) const
{
    QPaintDevice* device = painter.device();
    const QTransform& t = painter.deviceTransform();
    const bool direct = painter.isActive() && device && device->devType() == QInternal::Image
                     && painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
                     && static_cast<QImage*>(device)->format() == QImage::Format_ARGB32_Premultiplied
                     && painter.testRenderHint(QPainter::Antialiasing) && !painter.hasClipping()
                     && painter.compositionMode() == QPainter::CompositionMode_SourceOver && t.type() <= QTransform::TxShear;
    if (!direct) {
        paintThroughPainter(painter);
        return;
    }
    auto* image = static_cast<QImage*>(device);
    Band band;
    band.target = {image->bits(), image->bytesPerLine(), 0, 0, image->width(), image->height()};
    band.transform = t;
    band.opacity = painter.opacity();
    // The caller's painter already carries this transform and opacity, so strokes line up with the
    // fills and interleave with them in op order.
    drawOps(band, [&painter]() -> QPainter& { return painter; });
}

// Draws on the calling thread plus up to threads - 1 helpers, and returns after the last band is
// finished. Other formats and perspective transforms take the painter route on the calling thread
// alone.
void VectorPicture::render(QImage& image, const QTransform& transform, int threads) const
{
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied || transform.type() > QTransform::TxShear) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        paint(painter);
        return;
    }
    // Worked out once and then just read by the bands. Entries for strokes, images and nested
    // pictures stay empty, as drawOps does not look at them.
    std::vector<QRectF> bounds(m_ops.size());
    for (size_t i = 0; i < m_ops.size(); ++i)
        if (m_ops[i].kind == Op::Kind::Fill)
            bounds[i] = transform.mapRect(m_paths[m_ops[i].index].bounds);
        else if (m_ops[i].kind == Op::Kind::Rect)
            bounds[i] = transform.mapRect(m_rects[m_ops[i].index]);

    // Fetched before the helpers start, because the non-const bits() may detach the image. The
    // bands then write through a plain pointer, each to its own rows.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width(), height = image.height();
    auto drawRows = [this, &bounds, bits, stride, width, &transform, &image](int top, int bottom) {
        Band band;
        band.target = {bits, stride, 0, top, width, bottom};
        band.transform = transform;
        band.deviceBounds = &bounds;
        band.painterTop = top;
        // Strokes and images of these rows go through a painter of their own on the same pixels.
        std::optional<QImage> rows;
        // Declared after rows so that it is destroyed first; a painter has to end before the image
        // it paints on goes away.
        std::optional<QPainter> painter;
        drawOps(band, [&]() -> QPainter& {
            if (!painter) {
                rows.emplace(bits + qsizetype(top) * stride, width, bottom - top, stride, image.format());
                painter.emplace(&*rows);
                painter->setRenderHint(QPainter::Antialiasing);
                // The translation comes after the transform, in device pixels, because row 0 of
                // this image is row top of the whole one.
                painter->setTransform(transform * QTransform::fromTranslate(0, -top));
            }
            return *painter;
        });
    };

    threads = std::clamp(threads, 1, 16);
    if (threads == 1 || height < 64) {
        drawRows(0, height);
        return;
    }
    // Twice as many bands as threads, taken in turn, so that a band dense with ink does not
    // hold the others up.
    struct Shared
    {
        std::atomic<int> next{0};
        int bands = 0;
        int done = 0;
        std::mutex mutex;
        std::condition_variable finished;
    };
    auto shared = std::make_shared<Shared>();
    shared->bands = threads * 2;
    // Rounded up so that the bands cover the full height. 1000 rows on 4 threads make 8 bands of
    // 125. 100 rows on 16 threads make 32 bands of 4 rows, of which the last 7 start at or past
    // the end and draw nothing.
    const int rowsPerBand = (height + shared->bands - 1) / shared->bands;
    // Copies of this closure refer to drawRows on the caller's stack. Obtaining a band number
    // below the total shows that the caller is still waiting, so drawRows still exists; shared is
    // owned jointly because a late helper may outlive the call.
    auto work = [shared, rowsPerBand, height, &drawRows] {
        for (int band; (band = shared->next.fetch_add(1)) < shared->bands;) {
            const int top = band * rowsPerBand, bottom = std::min(height, top + rowsPerBand);
            if (top < bottom)
                drawRows(top, bottom);
            // Empty bands are counted too, or the total would never be reached. Counting under the
            // mutex prevents a missed wakeup and makes the band's pixels visible to the caller
            // when it returns.
            std::lock_guard lock(shared->mutex);
            if (++shared->done == shared->bands)
                shared->finished.notify_all();
        }
    };
    // A helper that starts after every band is taken finds nothing left and touches nothing
    // but the shared counters.
    for (int i = 1; i < threads; ++i)
        bandPool().start([shared, work] {
            if (shared->next.load() < shared->bands)
                work();
        });
    // The caller takes bands as well, so the render completes even if no helper gets a thread.
    work();
    std::unique_lock lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done == shared->bands; });
}

// Rebuilds a path in picture coordinates for QPainter, which does the mapping through its own
// transform.
QPainterPath VectorPicture::painterPath(const Path& path) const
{
    QPainterPath out;
    out.setFillRule(path.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    out.reserve(int(path.verbCount) + 8);
    walkVerbs(
        path, [&](const float* p) { out.moveTo(p[0], p[1]); }, [&](const float* p) { out.lineTo(p[0], p[1]); },
        [&](const float* p) { out.cubicTo(p[0], p[1], p[2], p[3], p[4], p[5]); }, [&] { out.closeSubpath(); });
    return out;
}

// Draws one op other than a fill, on a painter already in picture coordinates. op.extra indexes
// the pens for a stroke and the placements for an image. The rectangle and picture branches serve
// paintThroughPainter, since drawOps handles those kinds itself.
void VectorPicture::paintOther(QPainter& painter, const Op& op) const
{
    if (op.kind == Op::Kind::Stroke) {
        painter.strokePath(painterPath(m_paths[op.index]), m_pens[op.extra]);
        return;
    }
    if (op.kind == Op::Kind::Rect) {
        painter.fillRect(m_rects[op.index], QColor::fromRgba(op.colour));
        return;
    }
    if (op.kind == Op::Kind::Picture) {
        paintNested(painter, m_nested[op.index]);
        return;
    }
    const QImage& image = m_images[op.index];
    // Happens when the data could not be decoded or the id was skipped; the draw then leaves no
    // mark.
    if (image.isNull())
        return;
    const Placement& at = m_placements[op.extra];
    painter.save();
    painter.setTransform(at.transform, true);
    painter.drawImage(at.rect, image);
    painter.restore();
}

void VectorPicture::paintNested(QPainter& painter, const Nested& nested) const
{
    painter.save();
    if (nested.clip) {
        // Antialiasing is off while the clip is set, so that it cuts at whole pixels, and on again
        // for the contents. restore() brings back the caller's own hint.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRect(*nested.clip, Qt::IntersectClip);
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    painter.setTransform(nested.transform, true);
    // A clip set above makes paint() take the painter route; without one it may still write pixels
    // directly.
    nested.picture->paint(painter);
    painter.restore();
}

void VectorPicture::paintThroughPainter(QPainter& painter) const
{
    for (const Op& op : m_ops) {
        if (op.kind == Op::Kind::Fill)
            painter.fillPath(painterPath(m_paths[op.index]), QColor::fromRgba(op.colour));
        else
            paintOther(painter, op);
    }
}

// Lists colours in drawing order with repeats kept. A nested picture's colours are inserted at the
// place where it is drawn, and images add nothing.
std::vector<QRgb> VectorPicture::drawnColours() const
{
    std::vector<QRgb> colours;
    for (const Op& op : m_ops) {
        if (op.kind == Op::Kind::Fill || op.kind == Op::Kind::Rect) {
            colours.push_back(op.colour);
        } else if (op.kind == Op::Kind::Stroke) {
            colours.push_back(m_pens[op.extra].color().rgba());
        } else if (op.kind == Op::Kind::Picture) {
            const std::vector<QRgb> inner = m_nested[op.index].picture->drawnColours();
            colours.insert(colours.end(), inner.begin(), inner.end());
        }
    }
    return colours;
}

// draw counts ops from 0 in drawing order. An index out of range, an image or a nested picture
// gives an empty path, and a stroke gives its centre line, not its outline.
QPainterPath VectorPicture::pathOfDraw(qsizetype draw) const
{
    if (draw < 0 || draw >= qsizetype(m_ops.size()) || m_ops[draw].kind == Op::Kind::Image
        || m_ops[draw].kind == Op::Kind::Picture)
        return {};
    if (m_ops[draw].kind == Op::Kind::Rect) {
        QPainterPath rect;
        rect.addRect(m_rects[m_ops[draw].index]);
        return rect;
    }
    return painterPath(m_paths[m_ops[draw].index]);
}

VectorPictureComposer::VectorPictureComposer(QSizeF size)
    : m_picture(std::make_unique<VectorPicture>())
{
    m_picture->m_size = size;
}

void VectorPictureComposer::fillRect(const QRectF& rect, QRgb colour)
{
    VectorPicture::Op op;
    op.kind = VectorPicture::Op::Kind::Rect;
    op.index = quint32(m_picture->m_rects.size());
    op.colour = colour;
    m_picture->m_rects.push_back(rect);
    m_picture->m_ops.push_back(op);
    m_picture->m_bytes += 64;
}

// A null picture is ignored. The nested picture is shared, not copied, yet its estimate is added
// at each call, so drawing it twice counts it twice.
void VectorPictureComposer::drawPicture(std::shared_ptr<const VectorPicture> picture, const QTransform& transform,
                                        std::optional<QRectF> clip)
{
    if (!picture)
        return;
    VectorPicture::Op op;
    op.kind = VectorPicture::Op::Kind::Picture;
    op.index = quint32(m_picture->m_nested.size());
    // Has to come before the std::move below, which leaves the pointer empty.
    m_picture->m_bytes += picture->byteEstimate() + 64;
    m_picture->m_nested.push_back({std::move(picture), transform, clip});
    m_picture->m_ops.push_back(op);
}

// Leaves a fresh picture of the same size behind, so the composer can be used again at once.
std::shared_ptr<const VectorPicture> VectorPictureComposer::take()
{
    std::shared_ptr<const VectorPicture> out(m_picture.release());
    m_picture = std::make_unique<VectorPicture>();
    m_picture->m_size = out->size();
    return out;
}

VectorPictureBuilder::VectorPictureBuilder() : m_picture(std::make_unique<VectorPicture>()) {}

void VectorPictureBuilder::onSize(QSizeF size)
{
    m_picture->m_size = size;
}

// Paints are kept by id, and a later one replaces an earlier one. Draws already recorded do not
// change, as onDrawPath copies the colour or pen.
void VectorPictureBuilder::onPaint(quint32 id, const VectorPaint& paint)
{
    if (id >= m_paints.size())
        m_paints.resize(id + 1);
    m_paints[id] = paint;
}

// The id is not used: onPathEnd appends the path, and onDrawPath takes its id as the position in
// that order. firstPoint counts points, hence half the number of floats.
void VectorPictureBuilder::onPathStart(quint32, Qt::FillRule fillRule)
{
    m_path = {};
    m_path.firstVerb = quint32(m_picture->m_verbs.size());
    m_path.firstPoint = quint32(m_picture->m_coordinates.size() / 2);
    m_path.evenOdd = fillRule == Qt::OddEvenFill;
}

void VectorPictureBuilder::addPoint(QPointF p)
{
    m_picture->m_coordinates.push_back(float(p.x()));
    m_picture->m_coordinates.push_back(float(p.y()));
}

void VectorPictureBuilder::onPathMoveTo(QPointF p)
{
    m_picture->m_verbs.push_back(vector_stream::VerbMove);
    addPoint(p);
}

void VectorPictureBuilder::onPathLineTo(QPointF p)
{
    m_picture->m_verbs.push_back(vector_stream::VerbLine);
    addPoint(p);
}

void VectorPictureBuilder::onPathCubicTo(QPointF c1, QPointF c2, QPointF end)
{
    m_picture->m_verbs.push_back(vector_stream::VerbCubic);
    addPoint(c1);
    addPoint(c2);
    addPoint(end);
}

void VectorPictureBuilder::onPathClose()
{
    m_picture->m_verbs.push_back(vector_stream::VerbClose);
}

// A path extends to the current end of both arrays, so it must end before the next one starts. The
// bounds include control points: they may be larger than the curve but never cut it off. A cubic
// from (0,0) to (10,0) with controls (0,10) and (10,10) peaks at 7.5, while its bounds reach 10.
void VectorPictureBuilder::onPathEnd()
{
    VectorPicture& picture = *m_picture;
    m_path.verbCount = quint32(picture.m_verbs.size() - m_path.firstVerb);
    const float* p = picture.m_coordinates.data() + 2 * qsizetype(m_path.firstPoint);
    const float* end = picture.m_coordinates.data() + picture.m_coordinates.size();
    if (p != end) {
        float minX = p[0], maxX = p[0], minY = p[1], maxY = p[1];
        for (; p != end; p += 2) {
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]);
            maxY = std::max(maxY, p[1]);
        }
        m_path.bounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    }
    const qsizetype points = qsizetype(picture.m_coordinates.size() / 2) - m_path.firstPoint;
    // One byte per verb, 8 per point, plus the header: a move, a line, a cubic and a close add 4 +
    // 40 bytes and sizeof(Path).
    picture.m_bytes += m_path.verbCount + points * qint64(2 * sizeof(float)) + qint64(sizeof(VectorPicture::Path));
    picture.m_paths.push_back(m_path);
}

// Drops a draw whose path has not ended yet or whose paint id lies beyond the table. Several draws
// may name the same path and share its points.
void VectorPictureBuilder::onDrawPath(quint32 pathId, quint32 paintId)
{
    if (pathId >= m_picture->m_paths.size() || paintId >= m_paints.size())
        return;
    const VectorPaint& paint = m_paints[paintId];
    VectorPicture::Op op;
    op.index = pathId;
    if (paint.style == VectorPaint::Style::Fill) {
        op.kind = VectorPicture::Op::Kind::Fill;
        op.colour = paint.colour;
    } else {
        op.kind = VectorPicture::Op::Kind::Stroke;
        static constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
        static constexpr Qt::PenJoinStyle joins[] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin};
        // The remainder keeps the index inside the three-entry tables; a value of 4 picks entry 1.
        QPen pen(QColor::fromRgba(paint.colour), paint.strokeWidth, Qt::SolidLine, caps[int(paint.cap) % 3],
                 joins[int(paint.join) % 3]);
        pen.setMiterLimit(paint.miterLimit);
        op.extra = quint32(m_picture->m_pens.size());
        m_picture->m_pens.push_back(pen);
    }
    m_picture->m_ops.push_back(op);
}

// Returns a null image when the size cannot be read, a side exceeds the limit or decoding fails.
// The bytes are wrapped without a copy, so encoded must stay valid during the call.
QImage decodeBoundedImage(QByteArrayView encoded)
{
    QByteArray bytes = QByteArray::fromRawData(encoded.data(), encoded.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Read from the image's header before decoding, so an oversized image is refused before memory
    // for its pixels is allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kVectorPictureMaxImageSide || size.height() > kVectorPictureMaxImageSide)
        return {};
    return reader.read();
}

void VectorPictureBuilder::onImage(quint32 id, QByteArrayView encoded)
{
    QImage image = decodeBoundedImage(encoded);
    if (id >= m_picture->m_images.size())
        m_picture->m_images.resize(id + 1);
    // Counted before the move below; a failed decode adds 0 and leaves a null image in its slot.
    m_picture->m_bytes += image.sizeInBytes();
    m_picture->m_images[id] = std::move(image);
}

void VectorPictureBuilder::onDrawImage(quint32 imageId, const QRectF& rect, const QTransform& transform)
{
    if (imageId >= m_picture->m_images.size())
        return;
    VectorPicture::Op op;
    op.kind = VectorPicture::Op::Kind::Image;
    op.index = imageId;
    op.extra = quint32(m_picture->m_placements.size());
    m_picture->m_placements.push_back({rect, transform});
    m_picture->m_ops.push_back(op);
}

void VectorPictureBuilder::reserveForStream(qsizetype streamBytes)
{
    // A stream holds every point in 8 bytes, every verb in one and every path's header in 14,
    // so these bounds always hold; what they reserve beyond the paths is never touched (so
    // never resident) and take() gives it back.
    const qsizetype bytes = std::clamp<qsizetype>(streamBytes, 0, qsizetype(1) << 28);
    // A point is two floats, so 8 stream bytes allow two entries. A stream of 1400 bytes reserves
    // 350 floats, 1400 verbs and 100 paths. Beyond the cap of 2^28 bytes the arrays simply grow as
    // needed.
    m_picture->m_coordinates.reserve(m_picture->m_coordinates.size() + bytes / 4);
    m_picture->m_verbs.reserve(m_picture->m_verbs.size() + bytes);
    m_picture->m_paths.reserve(m_picture->m_paths.size() + bytes / 14);
}

// Clears the paints and starts a new picture, so nothing carries over to the next stream. Unlike
// the composer's take(), this one does not keep the size.
std::shared_ptr<const VectorPicture> VectorPictureBuilder::take()
{
    m_picture->m_verbs.shrink_to_fit();
    m_picture->m_coordinates.shrink_to_fit();
    m_picture->m_paths.shrink_to_fit();
    m_picture->m_ops.shrink_to_fit();
    std::shared_ptr<const VectorPicture> picture(std::move(m_picture));
    m_picture = std::make_unique<VectorPicture>();
    m_paints.clear();
    return picture;
}

std::shared_ptr<const VectorPicture> decodeVectorPicture(QByteArrayView stream)
{
    VectorPictureBuilder builder;
    // Comes before decoding so that the arrays need not be moved repeatedly while the decoder's
    // callbacks append to them.
    builder.reserveForStream(stream.size());
    decodeVectorStream(stream, builder);
    return builder.take();
}

} // namespace sq
