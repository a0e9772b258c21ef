/*
 * Turns a vector page into checked raster snapshots and decides which of them to draw. A painter's
 * prepare() picks a scale, asks its slots for images, and a slot without a match starts a job on
 * the rasteriser and answers none for now; the finished image is checked, stored, and announced
 * through MushafRasterInvalidation so that views ask again. The slots share one memory budget that
 * empties the least recently used. Slot state and the budget have no lock: slots must be used on
 * the thread of the notifier, where the answers arrive, and only the cancel flag is shared with
 * workers.
 */
#include "features/quran/page_view/mushaf_page_raster.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QMetaObject>
#include <QtCore/QThreadPool>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <list>

namespace sq {

namespace {

bool positiveFinite(double v)
{
    return std::isfinite(v) && v > 0;
}

MushafRasterErrorReporter& reporter()
{
    // A function-local static exists from its first use, whatever the order of static
    // initialisation. The setter assigns through the returned reference, and an empty function
    // turns reporting off.
    static MushafRasterErrorReporter r = [](const QString& context, const QString& error, bool silent) {
        debugLog(QStringLiteral("mushaf: "),
                 (silent ? QStringLiteral("(silent) ") : QString()) + context + QStringLiteral(": ") + error);
    };
    return r;
}

void report(const QString& context, const QString& error, bool silent)
{
    if (reporter())
        reporter()(context, error, silent);
}

class PoolRasteriser final : public MushafRasteriser
{
public:
    PoolRasteriser()
    {
        // At most two snapshots are made at once; further jobs wait in the queue, where a cancel
        // can still spare them.
        m_pool.setMaxThreadCount(2);
        m_pool.setObjectName(QStringLiteral("mushaf raster"));
    }
    QFuture<MushafRasterResult> render(MushafRasterJob job) override
    {
        return QtConcurrent::run(&m_pool, [job = std::move(job)] { return mushafRenderAndCheck(job); });
    }

private:
    QThreadPool m_pool;
};

// Not owned: whoever sets it must keep it alive until it is replaced or reset to null, which
// brings the pool back.
MushafRasteriser* g_rasteriser = nullptr;

} // namespace

// ---- scale and crop -------------------------------------------------------------------

double mushafRasterScale(QSizeF size, double dpr, double zoom)
{
    const double w = size.width(), h = size.height();
    // A result of 0 means that no snapshot of the whole page is to be made at this zoom. Written
    // as !(w > 0 && h > 0), the test also catches NaN sizes.
    if (!(w > 0 && h > 0) || !positiveFinite(dpr) || !std::isfinite(zoom))
        return 0;
    const double longer = std::max(w, h);
    // At rest or zoomed out the page is made at the device's own density, lowered only so far that
    // the longer side fits the limit. This branch never gives 0 for a valid size.
    if (zoom <= 1)
        return longer * dpr > kMushafRasterMaxSide ? kMushafRasterMaxSide / longer : dpr;
    if (zoom > 2)
        return 0;
    // A 400 by 600 box at ratio 2 and zoom 1.5 gives s = 3, an image of 1200 by 1800 pixels and
    // 8,640,000 bytes. Over a limit the answer is 0 rather than a smaller scale, and prepare()
    // turns to a crop.
    const double s = zoom * dpr;
    if (longer * s > kMushafRasterMaxSide)
        return 0;
    if (w * s * h * s * 4 > std::max(kMushafRasterDetailBytes, w * dpr * h * dpr * 4))
        return 0;
    return s;
}

std::optional<QRectF> mushafRasterCrop(QSizeF size, const QRectF& visible, double s)
{
    if (!positiveFinite(s))
        return std::nullopt;
    // Only the part of the visible rectangle that lies on the page counts; if none does, there is
    // no crop.
    const QRectF r = visible.intersected(QRectF(QPointF(), size));
    const double w = r.width(), h = r.height();
    if (!(w > 0 && h > 0))
        return std::nullopt;
    const double bytes = w * s * h * s * 4;
    const double side = std::max(w, h) * s;
    if (bytes > kMushafRasterDetailBytes || side > kMushafRasterMaxSide)
        return std::nullopt;
    // The piece is enlarged so that small pans stay inside it. Bytes grow with the square of the
    // factor, hence the square root, while the side grows linearly; 0.995 keeps the result a
    // little under both limits and 1.5 caps it.
    const double e = std::min(std::min(std::sqrt(kMushafRasterDetailBytes / bytes), kMushafRasterMaxSide / side) * 0.995, 1.5);
    const double w2 = std::min(size.width(), w * e), h2 = std::min(size.height(), h * e);
    // The enlarged piece is centred on the visible part and then pushed back onto the page. With a
    // page 400 wide and 0 to 200 visible, a factor of 1.5 gives a width of 300 and a left edge of
    // -50, clamped to 0. As w2 never exceeds the page width, the upper bound cannot fall below the
    // lower one.
    const double left = std::clamp(r.center().x() - w2 / 2, 0.0, size.width() - w2);
    const double top = std::clamp(r.center().y() - h2 / 2, 0.0, size.height() - h2);
    return QRectF(left, top, w2, h2);
}

// ---- the check ------------------------------------------------------------------------

bool mushafRasterLooksFailedNow(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return true;
    QImage grid(6, 6, QImage::Format_ARGB32);
    if (grid.isNull())
        return true;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            // Samples the centres of a 6 by 6 grid of cells: at a width of 600 the columns are 50,
            // 150 and so on to 550. Images smaller than the grid just repeat pixels.
            const int x = std::min(image.width() - 1, int(std::floor((j + 0.5) * image.width() / 6.0)));
            const int y = std::min(image.height() - 1, int(std::floor((i + 0.5) * image.height() / 6.0)));
            grid.setPixel(j, i, image.pixel(x, y));
        }
    }
    // RGBA8888 fixes the byte order as red, green, blue, alpha on every platform, which the
    // indexing below relies on.
    const QImage rgba = grid.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return true;
    int pixels = 0, magenta = 0;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, ++pixels) {
            const uchar* p = line + 4 * x;
            if (p[0] > 207 && p[1] < 81 && p[2] > 207 && p[3] > 239)
                ++magenta;
        }
    }
    // Nine tenths of the samples must be near-opaque magenta: of 36, 33 count as failed (330
    // against 324) and 32 do not (320).
    return pixels == 0 || magenta * 10 >= pixels * 9;
}

QFuture<bool> mushafRasterLooksFailed(const QImage& image)
{
    // The lambda holds its own QImage, so the pixels outlive the caller's copy. An exception
    // counts as a failed check.
    return QtConcurrent::run([image] {
        try {
            return mushafRasterLooksFailedNow(image);
        } catch (...) {
            return true;
        }
    });
}

// ---- rendering ------------------------------------------------------------------------

QImage mushafRasterise(const MushafRasterJob& job)
{
    const QSizeF ps = job.pictureSize, ls = job.layoutSize;
    if (!job.picture || !(ps.width() > 0 && ps.height() > 0 && ls.width() > 0 && ls.height() > 0))
        throw Error(QStringLiteral("no picture to snapshot"));
    if (job.pixels.isEmpty() || job.region.isEmpty())
        throw Error(QStringLiteral("empty snapshot"));
    QImage image(job.pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Error(QStringLiteral("cannot allocate %1 × %2 pixels").arg(job.pixels.width()).arg(job.pixels.height()));
    // A new QImage has uninitialised pixels, so whatever the picture leaves unpainted would show
    // garbage without this.
    image.fill(Qt::transparent);
    // Pixels per layout unit, taken from the rounded pixel size, so that the region fills the
    // image exactly.
    const double sx = job.pixels.width() / job.region.width();
    const double sy = job.pixels.height() / job.region.height();
    QTransform transform;
    // QTransform applies the later call to points first: scale, then shift. For a picture 1000
    // wide laid out at 400, with a region from 100 to 300 in 600 pixels, sx is 3; picture x 250
    // becomes 300, less 300 is 0, and x 750 lands on 600, the right edge.
    transform.translate(-job.region.left() * sx, -job.region.top() * sy);
    transform.scale(ls.width() * sx / ps.width(), ls.height() * sy / ps.height());
    // One page's fill is the whole cost of a snapshot: its rows are drawn in bands at once.
    job.picture->render(image, transform, vectorRenderThreads());
    return image;
}

MushafRasterResult mushafRenderAndCheck(const MushafRasterJob& job)
{
    MushafRasterResult result;
    // The flag is read only before drawing starts; a job already under way runs to its end, and
    // the slot ignores its answer.
    if (job.cancelled && job.cancelled->load()) {
        result.error = QStringLiteral("cancelled");
        return result;
    }
    try {
        result.image = mushafRasterise(job);
        result.looksFailed = mushafRasterLooksFailedNow(result.image);
    } catch (...) {
        // Failures travel as text in the result, not as an exception in the future, so the slot's
        // continuation still runs and can empty the slot.
        result.image = QImage();
        result.looksFailed = true;
        result.error = exceptionText(std::current_exception());
    }
    return result;
}

MushafRasteriser& MushafRasteriser::instance()
{
    static PoolRasteriser pool;
    return g_rasteriser ? *g_rasteriser : pool;
}

void MushafRasteriser::setInstance(MushafRasteriser* rasteriser)
{
    g_rasteriser = rasteriser;
}

void setMushafRasterErrorReporter(MushafRasterErrorReporter r)
{
    reporter() = std::move(r);
}

// ---- invalidation ---------------------------------------------------------------------

MushafRasterInvalidation& MushafRasterInvalidation::instance()
{
    // Continuations use this object as their context, so they run on the thread that first called
    // instance().
    static MushafRasterInvalidation* notifier = new MushafRasterInvalidation; // lives for the process
    return *notifier;
}

void MushafRasterInvalidation::bump()
{
    if (m_pending)
        return;
    // Several snapshots finishing before the event loop turns give one signal. The flag is cleared
    // before emitting, so a bump made inside a handler queues another round.
    m_pending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_pending = false;
        emit changed();
    }, Qt::QueuedConnection);
}

// ---- slots and the budget -------------------------------------------------------------

struct MushafPageRasterSlot::Core
{
    Clock* clock = nullptr;
    QImage image; // null while being made
    int width = 0;
    int height = 0;
    MushafPicture picture; // set while an image is held or being made
    double scale = 0;
    std::optional<QRectF> crop;
    qint64 bytes = 0;
    bool disposed = false;
    // A slot has three states: empty (no picture), being made (picture set, not verified) and
    // ready (verified). Only a ready slot hands out its image.
    bool verified = false;
    int failures = 0;
    qint64 retryAfterMs = 0;
    // Counts requests and is not reset by drop(), so an answer can be matched to the request that
    // started it.
    quint64 serial = 0;
    // Shared with the job, so a worker can still read it after the slot has been destroyed.
    std::shared_ptr<std::atomic_bool> cancelled;

    bool held() const { return bool(picture); }
    void drop();
    void failed(const QString& why);
};

namespace {

// Holds plain pointers, oldest use at the front. m_bytes is the sum of the listed slots' bytes, so
// a slot's bytes must not change while it is listed, and a slot must be dropped before it is
// destroyed.
class Budget
{
public:
    static Budget& instance()
    {
        static Budget budget;
        return budget;
    }

    void admit(MushafPageRasterSlot::Core* slot)
    {
        watchEvictions();
        m_live.push_back(slot);
        m_bytes += slot->bytes;
        // Evicts from the front while over budget, but stops once fewer than kMushafRasterMinLive
        // slots remain, even if they are still too large together. The newcomer is never evicted,
        // and the check after drop() prevents an endless loop should the entry remain.
        while (m_bytes > kMushafRasterBudgetBytes && int(m_live.size()) >= kMushafRasterMinLive) {
            MushafPageRasterSlot::Core* lru = m_live.front();
            if (lru == slot)
                break;
            lru->drop();
            if (contains(lru))
                break;
        }
    }
    void touch(MushafPageRasterSlot::Core* slot)
    {
        auto it = std::find(m_live.begin(), m_live.end(), slot);
        if (it != m_live.end())
            m_live.splice(m_live.end(), m_live, it);
    }
    void forget(MushafPageRasterSlot::Core* slot)
    {
        auto it = std::find(m_live.begin(), m_live.end(), slot);
        if (it == m_live.end())
            return;
        m_live.erase(it);
        m_bytes -= slot->bytes;
    }
    void dropAll()
    {
        // Works on a copy because each drop() erases its slot from m_live.
        const std::list<MushafPageRasterSlot::Core*> snapshot = m_live;
        for (MushafPageRasterSlot::Core* slot : snapshot)
            slot->drop();
    }
    bool contains(MushafPageRasterSlot::Core* slot) const
    {
        return std::find(m_live.begin(), m_live.end(), slot) != m_live.end();
    }
    MushafRasterBudgetStats stats() const { return {int(m_live.size()), m_bytes}; }

private:
    void watchEvictions()
    {
        if (m_watching)
            return;
        m_watching = true;
        QObject::connect(LibyanMushafSvg::state(), &LibyanMushafSvgState::evictedAll, &MushafRasterInvalidation::instance(),
                         [] { mushafRasterEvictAll(); });
    }

    std::list<MushafPageRasterSlot::Core*> m_live;
    qint64 m_bytes = 0;
    bool m_watching = false;
};

bool g_reportedFailedCheck = false;

bool sameCrop(const std::optional<QRectF>& a, const std::optional<QRectF>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

void MushafPageRasterSlot::Core::drop()
{
    if (!held())
        return;
    // Must come before bytes is reset, because forget() subtracts that value from the total. The
    // failure count and retry time are left alone on purpose, so a drop does not cut a back-off
    // short.
    Budget::instance().forget(this);
    if (cancelled)
        cancelled->store(true);
    cancelled.reset();
    image = QImage();
    picture.reset();
    width = height = 0;
    scale = 0;
    crop.reset();
    bytes = 0;
    verified = false;
}

void MushafPageRasterSlot::Core::failed(const QString& why)
{
    failures += 1;
    // The wait doubles with each failure in a row: 2, 4, 8, 16 and 32 seconds, then 60, since 64
    // is capped. A snapshot that passes its check resets the count.
    retryAfterMs = clock->nowMs() + 1000 * std::min<qint64>(qint64(1) << std::min(failures, 6), 60);
    drop();
    if (!g_reportedFailedCheck) {
        g_reportedFailedCheck = true;
        report(QStringLiteral("verifying a mushaf page snapshot; drawing its paths instead"),
               QStringLiteral("a mushaf page snapshot came back as a failed texture") + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'),
               true);
    }
}

MushafPageRasterSlot::MushafPageRasterSlot(Clock& clock)
    : m_core(std::make_shared<Core>())
{
    m_core->clock = &clock;
}

MushafPageRasterSlot::~MushafPageRasterSlot()
{
    dispose();
}

void MushafPageRasterSlot::dispose()
{
    // Set before the drop and never cleared, so later requests get nothing and answers still on
    // their way are ignored.
    m_core->disposed = true;
    m_core->drop();
}

void MushafPageRasterSlot::drop()
{
    m_core->drop();
}

std::optional<QImage> MushafPageRasterSlot::imageFor(const MushafPicture& picture, QSizeF pictureSize, QSizeF layoutSize,
                                                     double scale, std::optional<QRectF> crop)
{
    Core& c = *m_core;
    // A request that cannot be met also empties the slot, so no outdated image keeps using budget.
    // The negated test catches a NaN scale too.
    if (c.disposed || !(scale > 0)) {
        c.drop();
        return std::nullopt;
    }
    const QRectF r = crop.value_or(QRectF(QPointF(), layoutSize));
    const double w = r.width() * scale, h = r.height() * scale;
    // Checked before rounding, because converting a value outside the int range is undefined.
    if (!std::isfinite(w) || !std::isfinite(h) || w >= double(INT_MAX) || h >= double(INT_MAX)) {
        c.drop();
        return std::nullopt;
    }
    const int pw = int(std::lround(w)), ph = int(std::lround(h));
    if (pw < 1 || ph < 1) {
        c.drop();
        return std::nullopt;
    }
    // Compares pixel sizes, not scales: 100 units at 2 and at 2.001 both round to 200 pixels and
    // share one image. While that image is still being made the answer is none, and no second job
    // starts.
    if (c.held() && c.width == pw && c.height == ph && c.picture == picture && sameCrop(c.crop, crop)) {
        Budget::instance().touch(&c);
        if (c.verified)
            return c.image;
        return std::nullopt;
    }
    c.drop();
    // During a back-off the slot stays empty and the caller draws without a snapshot.
    if (c.failures > 0 && c.clock->nowMs() < c.retryAfterMs)
        return std::nullopt;
    if (!picture || !(pictureSize.width() > 0 && pictureSize.height() > 0 && layoutSize.width() > 0 && layoutSize.height() > 0))
        return std::nullopt;

    c.picture = picture;
    c.width = pw;
    c.height = ph;
    c.scale = scale;
    c.crop = crop;
    // Has to be set before admit(), which adds it to the budget's total.
    c.bytes = qint64(pw) * ph * 4;
    c.verified = false;
    c.serial += 1;
    c.cancelled = std::make_shared<std::atomic_bool>(false);
    Budget::instance().admit(&c);
    if (!c.held())
        return std::nullopt; // dropped on admission (cannot happen for the newest, but be safe)

    const quint64 serial = c.serial;
    std::weak_ptr<Core> weak = m_core;
    MushafRasterJob job{picture, pictureSize, layoutSize, r, QSize(pw, ph), c.cancelled};
    // The continuation runs on the notifier's thread, so it may touch the core without a lock. It
    // holds only a weak reference and thus does not keep a destroyed slot's state alive.
    MushafRasteriser::instance().render(std::move(job)).then(&MushafRasterInvalidation::instance(),
        [weak, serial](const MushafRasterResult& result) {
            const std::shared_ptr<Core> core = weak.lock();
            // Answers for a slot that has gone, or that holds another image by now, are ignored.
            if (!core || core->disposed || core->serial != serial || !core->held() || core->verified)
                return;
            // A snapshot that could not be drawn is reported and gives none; the next paint asks
            // again. Only a drawing that fails its check backs off (and is reported once).
            if (!result.error.isEmpty()) {
                report(QStringLiteral("snapshotting a mushaf page to a texture"), result.error, false);
                // The failure count stays as it was, so no waiting time applies to the next
                // request.
                core->drop();
                return;
            }
            if (result.image.isNull() || result.looksFailed) {
                core->failed(result.error);
                return;
            }
            core->image = result.image;
            core->failures = 0;
            core->verified = true;
            MushafRasterInvalidation::instance().bump();
        });
    return std::nullopt;
}

namespace {

// The pixel size of a region at a scale, or none when it has none.
std::optional<QSize> pixelSizeOf(const QRectF& region, double scale)
{
    const double w = region.width() * scale, h = region.height() * scale;
    if (!std::isfinite(w) || !std::isfinite(h) || w >= double(INT_MAX) || h >= double(INT_MAX))
        return std::nullopt;
    const QSize pixels(int(std::lround(w)), int(std::lround(h)));
    if (pixels.width() < 1 || pixels.height() < 1)
        return std::nullopt;
    return pixels;
}

} // namespace

bool MushafPageRasterSlot::holds(const MushafPicture& picture, QSizeF layoutSize, double scale) const
{
    const Core& c = *m_core;
    const std::optional<QSize> pixels = scale > 0 ? pixelSizeOf(QRectF(QPointF(), layoutSize), scale) : std::nullopt;
    // True for an image still being made as well; a held crop never counts as the whole page.
    return pixels && c.held() && c.picture == picture && !c.crop && c.width == pixels->width() && c.height == pixels->height();
}

bool MushafPageRasterSlot::offer(const MushafPicture& picture, QSizeF pictureSize, QSizeF layoutSize, double scale,
                                 const QImage& image)
{
    Core& c = *m_core;
    if (c.disposed || !(scale > 0) || !picture || image.isNull() || !(pictureSize.width() > 0 && pictureSize.height() > 0))
        return false;
    const std::optional<QSize> pixels = pixelSizeOf(QRectF(QPointF(), layoutSize), scale);
    // The offered image must have exactly the pixel size that imageFor() would compute for the
    // same layout and scale, or later requests would not match it.
    if (!pixels || image.size() != *pixels)
        return false;
    // The same page is already held or on its way, so the offered image is not needed and the
    // offer counts as met.
    if (holds(picture, layoutSize, scale))
        return true;
    c.drop();
    if (c.failures > 0 && c.clock->nowMs() < c.retryAfterMs)
        return false;
    c.picture = picture;
    c.width = pixels->width();
    c.height = pixels->height();
    c.scale = scale;
    c.crop.reset();
    c.bytes = qint64(c.width) * c.height * 4;
    c.verified = false;
    c.serial += 1;
    c.cancelled = std::make_shared<std::atomic_bool>(false);
    Budget::instance().admit(&c);
    if (!c.held())
        return false;
    const quint64 serial = c.serial;
    std::weak_ptr<Core> weak = m_core;
    // An offered image passes the same check as a rendered one before it is shown. Until then it
    // lives in the lambda, and true from this method means accepted, not ready.
    mushafRasterLooksFailed(image).then(&MushafRasterInvalidation::instance(), [weak, serial, image](bool failed) {
        const std::shared_ptr<Core> core = weak.lock();
        if (!core || core->disposed || core->serial != serial || !core->held() || core->verified)
            return;
        if (failed) {
            core->failed(QString());
            return;
        }
        core->image = image;
        core->failures = 0;
        core->verified = true;
        MushafRasterInvalidation::instance().bump();
    });
    return true;
}

bool MushafPageRasterSlot::holdsImage() const { return m_core->held(); }
bool MushafPageRasterSlot::verified() const { return m_core->verified; }
bool MushafPageRasterSlot::disposed() const { return m_core->disposed; }
const MushafPicture& MushafPageRasterSlot::heldPicture() const { return m_core->picture; }
double MushafPageRasterSlot::heldScale() const { return m_core->scale; }
std::optional<QRectF> MushafPageRasterSlot::heldCrop() const { return m_core->crop; }
int MushafPageRasterSlot::failures() const { return m_core->failures; }
qint64 MushafPageRasterSlot::retryAfterMs() const { return m_core->retryAfterMs; }
qint64 MushafPageRasterSlot::bytes() const { return m_core->bytes; }

std::optional<QImage> MushafPageRasterSlot::verifiedImage() const
{
    if (m_core->held() && m_core->verified)
        return m_core->image;
    return std::nullopt;
}

void mushafRasterEvictAll()
{
    Budget::instance().dropAll();
}

MushafRasterBudgetStats mushafRasterBudgetStats()
{
    return Budget::instance().stats();
}

// ---- the painter ----------------------------------------------------------------------

namespace {

bool containsWithin(const QRectF& outer, const QRectF& inner)
{
    // The tolerance keeps rounding noise in the coordinates from discarding a crop that still
    // covers the view.
    constexpr double eps = 1e-6;
    return inner.left() >= outer.left() - eps && inner.top() >= outer.top() - eps
        && inner.right() <= outer.right() + eps && inner.bottom() <= outer.bottom() + eps;
}

void blit(QPainter& painter, const QRectF& target, const QImage& image)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace

MushafPreparedSnapshot MushafPageSnapshotPainter::prepare(QSizeF size) const
{
    MushafPreparedSnapshot out;
    if (!pageSlot || !cropSlot)
        return out;
    const double z = settled.zoom();
    const double s = mushafRasterScale(size, devicePixelRatio, z);
    // One image of the whole page at the zoomed density suffices, so the crop's memory is
    // released.
    if (s > 0) {
        cropSlot->drop();
        out.pageImage = pageSlot->imageFor(picture, pictureSize, size, s);
        return out;
    }
    // Past the limits the page is kept at its zoom 1 scale as a base, and a sharp crop of the
    // visible part goes over it. At ratio 2 and zoom 3 the base is made at 2 and the crop at 6.
    out.pageImage = pageSlot->imageFor(picture, pictureSize, size, mushafRasterScale(size, devicePixelRatio, 1));
    const std::optional<QRectF> v = visibleRect ? visibleRect() : std::nullopt;
    if (!v || v->left() >= v->right() || v->top() >= v->bottom()) {
        cropSlot->drop();
        return out;
    }
    const double cs = devicePixelRatio * z;
    const std::optional<QRectF> held = cropSlot->heldCrop();
    // While the view pans inside the held crop, that crop is kept. Asking for a newly centred one
    // each time would discard it and start another job.
    if (cropSlot->holdsImage() && cropSlot->heldPicture() == picture && cropSlot->heldScale() == cs && held
        && containsWithin(*held, *v)) {
        // May be empty while the crop is being made although cropRect is set, so users must test
        // both.
        out.cropImage = cropSlot->verifiedImage();
        out.cropRect = held;
        return out;
    }
    const std::optional<QRectF> c = mushafRasterCrop(size, *v, cs);
    if (!c) {
        cropSlot->drop();
        return out;
    }
    out.cropImage = cropSlot->imageFor(picture, pictureSize, size, cs, c);
    if (out.cropImage)
        out.cropRect = c;
    return out;
}

void MushafPageSnapshotPainter::paint(QPainter& painter, QSizeF size) const
{
    // Painting can start jobs, since prepare() asks the slots. Until the page image is ready the
    // vector paths are drawn, so the page is not left blank.
    const MushafPreparedSnapshot p = prepare(size);
    if (!p.pageImage) {
        if (picture && pictureSize.width() > 0 && pictureSize.height() > 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(size.width() / pictureSize.width(), size.height() / pictureSize.height());
            picture->paint(painter);
            painter.restore();
        }
    } else {
        blit(painter, QRectF(QPointF(), size), *p.pageImage);
    }
    // Drawn last, over the coarser page image or the paths.
    if (p.cropImage && p.cropRect)
        blit(painter, *p.cropRect, *p.cropImage);
}

bool MushafPageSnapshotPainter::shouldRepaint(const MushafPageSnapshotPainter& old) const
{
    // visibleRect takes no part, so a change of the visible part alone does not ask for a repaint.
    return picture != old.picture || pictureSize != old.pictureSize || devicePixelRatio != old.devicePixelRatio
        || settled.zoom() != old.settled.zoom() || settled.generation() != old.settled.generation()
        || pageSlot != old.pageSlot || cropSlot != old.cropSlot;
}

} // namespace sq
