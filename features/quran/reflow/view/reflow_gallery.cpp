/*
 * Loads a surah, and with a page set also that page's geometry and picture, then paints the
 * surah's rows or the page's units. Changing surah, page or zoom goes through reload, which drops
 * readiness and queues load; stage and dark only repaint. load fills the rows, geometry and
 * document before it sets m_ready, and until then paint fills the paper alone. Row pictures are
 * recorded when first painted and kept until the rows, the scale or the dark setting change.
 */
#include "features/quran/reflow/view/reflow_gallery.h"

#include "core/async/on_ui_thread.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "core/theme/mushaf_palettes.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/reflow/reflow_painting.h"
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/page_image.h"

#include <QtCore/QStringDecoder>
#include <QtGui/QPainter>

#include <algorithm>

namespace sq {
namespace {

// Takes the first built-in palette of the wanted brightness; with none, even a dark request gets
// the default light one.
const MushafPalette& galleryPalette(bool dark)
{
    for (const MushafPalette& p : MushafPalettes::builtIn())
        if (p.isDark() == dark)
            return p;
    return MushafPalettes::defaultLight();
}

QFuture<QByteArray> loadArt(int page)
{
    return MushafAssetSource::load(MushafInkRepository::assetFor(page));
}

// Converting to QString is what runs the decoder, so hasError can be asked only after that. Bytes
// that are not valid UTF-8 give null, and paintInPlace then leaves out the page's picture.
std::shared_ptr<const MushafSvgDocument> readArt(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString svg = decoder.decode(inflatePageBytes(bytes));
    return decoder.hasError() ? nullptr : readMushafSvg(svg);
}

} // namespace

// Registers only what is missing, so a second call keeps the instances already there. The word
// repository is added in test mode alone.
void ReflowGallery::ensureServices()
{
    ServiceRegistry& r = ServiceRegistry::global();
    if (!r.isRegistered<LibyanMushafGeometryRepository>())
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    if (isTestMode() && !r.isRegistered<MushafWordRepository>())
        r.put<MushafWordRepository>(std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()));
}

void ReflowGallery::useDark(bool dark)
{
    publishGalleryPalette(dark);
}

QString ReflowGallery::testEnvironment(const QString& name)
{
    return isTestMode() ? qEnvironmentVariable(name.toUtf8().constData()) : QString();
}

ReflowGalleryView::ReflowGalleryView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void ReflowGalleryView::setSurah(int surah)
{
    if (surah == m_surah)
        return;
    m_surah = surah;
    emit inputChanged();
    reload();
}

void ReflowGalleryView::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit inputChanged();
    reload();
}

void ReflowGalleryView::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit inputChanged();
    reload();
}

void ReflowGalleryView::setStage(const QString& stage)
{
    if (stage == m_stage)
        return;
    m_stage = stage;
    emit inputChanged();
    update();
}

void ReflowGalleryView::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    // The recorded pictures hold the old inks. Zero differs from the scale of an item with any
    // width, so the next paintRows drops them.
    m_pictureScale = 0;
    emit inputChanged();
    update();
}

MushafInks ReflowGalleryView::inks() const
{
    return MushafInks::of(galleryPalette(m_dark));
}

void ReflowGalleryView::reload()
{
    m_ready = false;
    emit readyChanged();
    // Inputs set one after another start one load, when the last has been set.
    const int generation = ++m_generation;
    // The queued call runs once control is back in the event loop. Setting surah, page and zoom in
    // a row queues generations 1, 2 and 3; the first two no longer match when they run.
    QMetaObject::invokeMethod(
        this, [this, generation] { if (generation == m_generation) load(generation); }, Qt::QueuedConnection);
}

// Inputs may change at each co_await. A change of surah, page or zoom raises m_generation, so a
// load that read a mix of old and new values is discarded before it touches the shown state.
CoFuture<void> ReflowGalleryView::load(int generation)
{
    ReflowSource& source = reflowSource();
    ReflowPageGeomPtr geom;
    std::shared_ptr<const MushafSvgDocument> document;
    if (m_page > 0) {
        QFuture<ReflowPageGeomPtr> building = source.page(m_page);
        geom = co_await awaitWhile(m_life, std::move(building));
        QFuture<QByteArray> reading = loadArt(m_page);
        const QByteArray art = co_await awaitWhile(m_life, onUiThread(std::move(reading)));
        document = readArt(art);
    }
    int surah = m_surah;
    // There is no break, so the last word unit decides: a page whose words run from surah 112 to
    // 114 gives 114. Without a page or any word on it, surah 1 is shown.
    if (surah <= 0 && geom)
        for (const ReflowUnitGeom& unit : geom->units)
            if (unit.kind == ReflowUnitKind::word)
                surah = unit.surah;
    if (surah <= 0)
        surah = 1;
    QFuture<QList<ReflowItem>> sequencing = source.surah(surah);
    const QList<ReflowItem> items = co_await awaitWhile(m_life, std::move(sequencing));
    // Checked after the last co_await; nothing below suspends, so the fields change together and a
    // paint never sees rows of one load with the geometry of another.
    if (generation != m_generation)
        co_return;
    m_rows = layoutReflow(items, ReflowLayoutParams::forZoom(m_zoom));
    // Pictures are matched to rows by index alone, so new rows must start with an empty list.
    m_pictures.clear();
    m_pictureScale = 0;
    m_firstRow = 0;
    if (m_page > 0) {
        // A row counts as on the page when any one of its units comes from it, so the first row
        // shown may begin with units of the page before. When no row matches, painting starts at
        // row 0.
        const auto onPage = [this](const ReflowRow& row) {
            return std::any_of(row.placed.cbegin(), row.placed.cend(),
                               [this](const ReflowPlaced& p) { return p.item.pageNumber() == m_page; });
        };
        const auto first = std::find_if(m_rows.cbegin(), m_rows.cend(), onPage);
        m_firstRow = first == m_rows.cend() ? 0 : int(first - m_rows.cbegin());
    }
    m_geom = geom;
    m_document = document;
    m_shownSurah = surah;
    m_ready = true;
    emit readyChanged();
    update();
}

QString ReflowGalleryView::firstRowKind() const
{
    return m_firstRow < m_rows.size() ? reflowRowKindText(m_rows[m_firstRow].kind) : QString();
}

void ReflowGalleryView::paint(QPainter* painter)
{
    const MushafInks colours = inks();
    painter->fillRect(QRectF(0, 0, width(), height()), QColor::fromRgba(colours.paper));
    if (!m_ready)
        return;
    if (m_stage == u"inplace")
        paintInPlace(*painter);
    else
        paintRows(*painter);
}

void ReflowGalleryView::paintRows(QPainter& painter)
{
    const ReflowLayoutParams params = ReflowLayoutParams::forZoom(m_zoom);
    const double scale = width() / params.width;
    const MushafInks colours = inks();
    // Pictures are recorded at one scale and replayed unscaled, so a new width or zoom makes them
    // all stale.
    if (scale != m_pictureScale) {
        m_pictures.clear();
        m_pictureScale = scale;
    }
    const bool boxes = m_stage == u"boxes";
    double y = 0;
    // Stops at the first row starting at or below the bottom edge, so rows out of view are never
    // recorded.
    for (int r = m_firstRow; r < m_rows.size() && y < height(); ++r) {
        const ReflowRow& row = m_rows[r];
        // The list is indexed by the row's place in the whole surah, not on screen: with
        // m_firstRow at 40 the first pass appends 41 empty pictures and records only the last.
        while (m_pictures.size() <= r)
            m_pictures.append(QPicture());
        if (m_pictures[r].isNull())
            m_pictures[r] = recordReflowRow(row, colours, scale);
        painter.drawPicture(QPointF(0, y), m_pictures[r]);
        if (boxes) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(0xD0, 0x40, 0x40, 200), 1));
            for (const ReflowBox& b : row.boxes())
                painter.drawRect(QRectF(b.left * scale, y + b.top * scale, (b.right - b.left) * scale,
                                        (b.bottom - b.top) * scale));
            if (row.kind == ReflowRowKind::text) {
                painter.setPen(QPen(QColor(0x30, 0x70, 0xD0, 200), 1, Qt::DashLine));
                painter.drawLine(QPointF(0, y + row.baseline * scale), QPointF(width(), y + row.baseline * scale));
            }
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80, 120), 1, Qt::DotLine));
            painter.drawLine(QPointF(0, y + row.height * scale), QPointF(width(), y + row.height * scale));
            painter.restore();
        }
        y += row.height * scale;
    }
}

void ReflowGalleryView::paintInPlace(QPainter& painter)
{
    // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes, before
    // the divisions below.
    if (!m_geom || !(m_geom->width > 0) || !(m_geom->height > 0))
        return;
    const MushafInks colours = inks();
    // The page's own picture at the right, its units at their printed places at the left.
    const double half = width() / 2;
    // The smaller ratio makes the page fit both ways: a 1000 by 1200 page in an 800 by 600 item
    // gets min(0.4, 0.5) = 0.4 and covers 400 by 480.
    const double scale = std::min(half / m_geom->width, height() / m_geom->height);
    const QRectF printed(half, 0, m_geom->width * scale, m_geom->height * scale);
    if (m_document) {
        try {
            paintMushafPage(painter, printed, *m_document, {m_geom->page, 0, 1}, colours, {});
        } catch (const std::exception&) {
            // A page that cannot be painted leaves its half empty.
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (int u = 0; u < m_geom->units.size(); ++u) {
        const ReflowUnitGeom& unit = m_geom->units[u];
        if (!unit.hasInk())
            continue;
        painter.save();
        // The move comes before the scaling, so it is given in pixels, while the paths stay in
        // page units measured from the unit's own corner.
        painter.translate(unit.left * scale, unit.top * scale);
        painter.scale(scale, scale);
        for (const ReflowRolePath& p : reflowUnitPaths(m_geom, u))
            painter.fillPath(p.path, reflowColour(p.role, colours));
        painter.restore();
    }
    painter.restore();
}

} // namespace sq
