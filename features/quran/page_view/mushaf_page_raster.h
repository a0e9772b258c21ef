#pragma once

// Raster snapshots of page pictures: a page picture is rasterised once at the density it is
// shown at and drawn from that image while the reader pans, zooms and turns pages; when the
// reader zooms in beyond what a full-page snapshot may cost, a second detail snapshot covers
// the visible part. Snapshots are rendered in a worker and checked before first use; until
// then, and whenever one fails, the page is drawn from its picture, and a failing slot backs
// off (2, 4, 8, 16, 32, then 60 s). All snapshots of the process share one 64 MiB budget,
// least recently used dropped first. Everything here but the rendering runs on the UI thread.

#include "core/async/clock.h"
#include "features/quran/page_view/mushaf_settled_view.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace sq {

using MushafPicture = std::shared_ptr<const VectorPicture>;

inline constexpr qint64 kMushafRasterBudgetBytes = 67'108'864; // 64 MiB
inline constexpr int kMushafRasterMinLive = 4;
inline constexpr int kMushafRasterMaxSide = 4096;
inline constexpr double kMushafRasterDetailBytes = 25'165'824; // 24 MiB

// Pixels per layout unit for the full-page snapshot, or 0 when the full page must not be
// snapshotted at this zoom (then a detail snapshot covers the visible part).
double mushafRasterScale(QSizeF size, double devicePixelRatio, double zoom);
// The region of the page box for a detail snapshot at `scale`: the visible part grown by up
// to half again within 24 MiB and 4096 pixels, so that small pans reuse it; or none.
std::optional<QRectF> mushafRasterCrop(QSizeF size, const QRectF& visible, double scale);

// Whether a snapshot came back as a failed (solid magenta) image: at least 90 % of a 6 × 6
// grid of samples opaque magenta; an empty image looks failed too.
bool mushafRasterLooksFailedNow(const QImage& image);
// The same check in a worker.
QFuture<bool> mushafRasterLooksFailed(const QImage& image);

// One rendering of a page picture: the region of a layout box, at a pixel size.
struct MushafRasterJob
{
    MushafPicture picture;
    QSizeF pictureSize;
    QSizeF layoutSize;
    QRectF region;
    QSize pixels;
    // Set when the slot no longer wants the image; a job not yet started is skipped.
    std::shared_ptr<std::atomic_bool> cancelled;
};

struct MushafRasterResult
{
    QImage image;            // null when it could not be made
    bool looksFailed = true; // the check's answer
    QString error;           // why it could not be made
};

// Draws the job's region of the picture into a new image of its pixel size, on the calling
// thread (any thread). Throws when the image cannot be made.
QImage mushafRasterise(const MushafRasterJob& job);

// Where snapshot jobs run: by default two threads of their own ("mushaf raster").
class MushafRasteriser
{
public:
    virtual ~MushafRasteriser() = default;
    // Renders and checks the image; the future always finishes with a result.
    virtual QFuture<MushafRasterResult> render(MushafRasterJob job) = 0;

    static MushafRasteriser& instance();
    // Tests hand in their own; null restores the default.
    static void setInstance(MushafRasteriser* rasteriser);
};

// Renders and checks a job on the calling thread.
MushafRasterResult mushafRenderAndCheck(const MushafRasterJob& job);

// Where failures of snapshots are reported (silent ones are not the user's business). By
// default a "mushaf: " debug line.
using MushafRasterErrorReporter = std::function<void(const QString& context, const QString& error, bool silent)>;
void setMushafRasterErrorReporter(MushafRasterErrorReporter reporter);

// One process-wide notice that snapshot painters repaint on: a passed check bumps it, and
// several passing in one turn of the event loop cause one notice.
class MushafRasterInvalidation : public QObject
{
    Q_OBJECT

public:
    static MushafRasterInvalidation& instance();
    void bump();

signals:
    void changed();

private:
    bool m_pending = false;
};

// Drops every live snapshot of the process (the memory-pressure reaction).
void mushafRasterEvictAll();

// The budget as it stands, for tests and benchmarks.
struct MushafRasterBudgetStats
{
    int live = 0;
    qint64 bytes = 0;
};
MushafRasterBudgetStats mushafRasterBudgetStats();

// One snapshot slot, owned by one view. Not copyable; disposed with its owner.
class MushafPageRasterSlot
{
public:
    explicit MushafPageRasterSlot(Clock& clock = Clock::system());
    ~MushafPageRasterSlot();
    MushafPageRasterSlot(const MushafPageRasterSlot&) = delete;
    MushafPageRasterSlot& operator=(const MushafPageRasterSlot&) = delete;

    // The verified snapshot of the picture stretched over a box of the layout size, covering
    // the crop (or the whole box) at `scale` pixels per unit; none while it is being made or
    // checked, when it cannot be made, or while the slot backs off. A request for another
    // picture, pixel size or crop replaces what the slot holds.
    std::optional<QImage> imageFor(const MushafPicture& picture, QSizeF pictureSize, QSizeF layoutSize,
                                   double scale, std::optional<QRectF> crop = std::nullopt);
    // Takes an image of the whole box that its owner drew itself at `scale` (what imageFor
    // would have had made), so that the page is not drawn a second time: held and checked
    // before first use like a snapshot the slot made. False when the slot wants no new image
    // now (disposed, backing off) or the image is not of that pixel size.
    bool offer(const MushafPicture& picture, QSizeF pictureSize, QSizeF layoutSize, double scale, const QImage& image);
    // Whether it holds (or is making) the image of the whole box of that picture at `scale`.
    bool holds(const MushafPicture& picture, QSizeF layoutSize, double scale) const;
    // Makes no image any more and drops the one it holds.
    void dispose();
    // Forgets and disposes the held image; the failure count and back-off survive.
    void drop();

    // What it holds (an image being made or checked counts).
    bool holdsImage() const;
    bool verified() const;
    bool disposed() const;
    const MushafPicture& heldPicture() const;
    double heldScale() const;
    std::optional<QRectF> heldCrop() const;
    // The held image once verified.
    std::optional<QImage> verifiedImage() const;
    int failures() const;
    qint64 retryAfterMs() const;
    qint64 bytes() const;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

// What a page view draws, as prepared for a box: a full-page snapshot (or none: draw the
// picture itself) and a detail snapshot over its rectangle.
struct MushafPreparedSnapshot
{
    std::optional<QImage> cropImage;
    std::optional<QRectF> cropRect;
    std::optional<QImage> pageImage;
};

// The painter of one page view: chooses the snapshots for the settled zoom, makes them as
// needed, and draws them (or the picture while none is ready).
class MushafPageSnapshotPainter
{
public:
    MushafPicture picture;
    QSizeF pictureSize;
    MushafPageRasterSlot* pageSlot = nullptr;
    MushafPageRasterSlot* cropSlot = nullptr;
    double devicePixelRatio = 1;
    MushafSettledView settled;
    // The part of the page box on screen, in the box's coordinates, or none.
    std::function<std::optional<QRectF>()> visibleRect;

    MushafPreparedSnapshot prepare(QSizeF size) const;
    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const MushafPageSnapshotPainter& old) const;
};

} // namespace sq
