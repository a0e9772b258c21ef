/*
 * Finds what the guided tour points at on a page leaf and registers it by name. The static
 * functions work on regions and an image rectangle in leaf coordinates; the guide methods feed
 * them from the ports and map the results to the window. Nothing is cached: the registered
 * callbacks compute their answer when they are called, so they follow the current layout. start()
 * fills m_removers and stop() runs and empties it.
 */
#include "features/quran/reader/leaf_guide_hooks.h"

#include "core/guide/guide_actions.h"
#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/rounded_highlight_path.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Takes the list by value, so the caller's order is untouched. Regions with the same surah and
// ayah keep their relative order.
QList<LibyanAyahRegion> inMushafOrder(QList<LibyanAyahRegion> regions)
{
    std::stable_sort(regions.begin(), regions.end(), [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) {
        return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
    });
    return regions;
}

} // namespace

LeafGuideHooks::LeafGuideHooks(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

LeafGuideHooks::~LeafGuideHooks()
{
    // The targets must go before the members do: a QPointer to this object turns null only in
    // ~QObject, when m_ports is already destroyed.
    stop();
}

std::optional<LibyanAyahRegion> LeafGuideHooks::tourAyahOf(const QList<LibyanAyahRegion>& regions, const QRectF& image,
                                                          int page)
{
    if (image.isEmpty() || regions.isEmpty())
        return std::nullopt;
    // For an image with its top at 100 and a height of 1000, the aim is y = 460.
    const double aim = image.top() + kTourAyahAt * image.height();
    std::optional<LibyanAyahRegion> best;
    double bestDistance = 0;
    for (const LibyanAyahRegion& region : regions) {
        const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(region, image, page);
        // A region without ink lines has no first line to measure, so it can't be chosen.
        if (lines.isEmpty())
            continue;
        const double distance = std::abs(lines.first().center().y() - aim);
        // The strict comparison lets the earlier region win when two are equally near.
        if (!best || distance < bestDistance) {
            best = region;
            bestDistance = distance;
        }
    }
    return best;
}

// Returns the tour's ayah and those after it in mushaf order, fewer than count when the page ends
// first. If the tour's ayah isn't among the regions, it comes back alone whatever the count.
QList<LibyanAyahRegion> LeafGuideHooks::tourAyahsOf(const QList<LibyanAyahRegion>& regions, const LibyanAyahRegion& tour,
                                                   int count)
{
    const QList<LibyanAyahRegion> ordered = inMushafOrder(regions);
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        // A negative count is raised to 0 because QList::mid() takes -1 as "up to the end".
        if (ordered.at(i).surah == tour.surah && ordered.at(i).ayah == tour.ayah)
            return ordered.mid(i, std::max(0, count));
    }
    return {tour};
}

QList<QRectF> LeafGuideHooks::bandsOf(const QList<LibyanAyahRegion>& regions, const QRectF& image, int page)
{
    QList<QRectF> out;
    if (image.isEmpty())
        return out;
    for (const LibyanAyahRegion& region : regions) {
        for (const QRectF& line : mergedInkLineRectsForLibyanAyah(region, image, page)) {
            const double height = line.height() * kBandStretch;
            out.append(QRectF(line.left() - kBandWiden, line.center().y() - height / 2, line.width() + 2 * kBandWiden, height));
        }
    }
    return out;
}

// Sorting first makes the preceding entry the preceding ayah in the text. An ayah 1 with too small
// a gap above it doesn't end the search; a later one may still qualify.
std::optional<QRectF> LeafGuideHooks::headerRectOf(const QList<LibyanAyahRegion>& regions, const QRectF& image, int page)
{
    if (image.isEmpty())
        return std::nullopt;
    const QList<LibyanAyahRegion> ordered = inMushafOrder(regions);
    QList<QRectF> previous;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(ordered.at(i), image, page);
        if (ordered.at(i).ayah == 1 && !lines.isEmpty()) {
            // If the last line before ends at 300 and this ayah starts at 340, the gap is 40 and
            // the header spans y = 300 to 340. With no lines before it, the gap is measured from
            // the image's top.
            const double bottom = i == 0 || previous.isEmpty() ? image.top() : previous.last().bottom();
            const double top = lines.first().top();
            if (top - bottom >= kHeaderGap)
                return QRectF(QPointF(image.left(), bottom), QPointF(image.right(), top));
        }
        previous = lines;
    }
    return std::nullopt;
}

// The regions, imageRect and page ports are called without a check, so they must be set; so must
// toWindow for the methods that map to the window.
std::optional<LibyanAyahRegion> LeafGuideHooks::guideAyah() const
{
    return tourAyahOf(m_ports.regions(), m_ports.imageRect(), m_ports.page());
}

QList<LibyanAyahRegion> LeafGuideHooks::guideAyahs(int count) const
{
    const std::optional<LibyanAyahRegion> tour = guideAyah();
    return tour ? tourAyahsOf(m_ports.regions(), *tour, count) : QList<LibyanAyahRegion>();
}

// A band that toWindow can't place is left out, so the result may hold fewer bands than there are
// ink lines.
QList<QRectF> LeafGuideHooks::guideBands(const QList<LibyanAyahRegion>& regions) const
{
    QList<QRectF> out;
    if (regions.isEmpty() || !m_ports.gestureArea || !m_ports.gestureArea())
        return out;
    for (const QRectF& band : bandsOf(regions, m_ports.imageRect(), m_ports.page())) {
        if (const std::optional<QRectF> mapped = m_ports.toWindow(band))
            out.append(*mapped);
    }
    return out;
}

std::optional<QPainterPath> LeafGuideHooks::guideOutline(int count) const
{
    const QList<QRectF> bands = guideBands(guideAyahs(count));
    if (bands.isEmpty())
        return std::nullopt;
    // The outline and guideBounds() start from the same bands, so the shape and its rectangle
    // agree for a given count.
    return roundedHighlightPath(bands, kOutlineBridge);
}

std::optional<QRectF> LeafGuideHooks::guideBounds(int count) const
{
    const QList<QRectF> bands = guideBands(guideAyahs(count));
    if (bands.isEmpty())
        return std::nullopt;
    QRectF united;
    for (const QRectF& band : bands)
        united = united.isNull() ? band : united.united(band);
    return united;
}

std::optional<QRectF> LeafGuideHooks::guideHeaderRect() const
{
    if (!m_ports.gestureArea || !m_ports.gestureArea())
        return std::nullopt;
    const std::optional<QRectF> header = headerRectOf(m_ports.regions(), m_ports.imageRect(), m_ports.page());
    return header ? m_ports.toWindow(*header) : std::nullopt;
}

// Does nothing on a leaf that isn't the current page. An open tray is kept, going back only from a
// later card in compact mode; otherwise the tour's ayah is selected. The returned future doesn't
// wait for the tray.
QFuture<void> LeafGuideHooks::openGuideAyahTray()
{
    if (!m_ports.currentPage || !m_ports.currentPage())
        return guideDone();
    if (m_ports.trayOpen && m_ports.trayOpen()) {
        if (m_ports.compactPastFirstCard && m_ports.compactPastFirstCard() && m_ports.trayBack)
            m_ports.trayBack();
        return guideDone();
    }
    if (const std::optional<LibyanAyahRegion> tour = guideAyah(); tour && m_ports.selectAyah)
        m_ports.selectAyah(*tour);
    return guideDone();
}

void LeafGuideHooks::start()
{
    // A filled list means the targets are already registered; registering again would provide them
    // twice.
    if (!m_removers.empty())
        return;
    // The callbacks are held outside this object, so they check a QPointer instead of capturing
    // this.
    QPointer<LeafGuideHooks> self(this);
    m_removers.push_back(GuideTargets::provide(QStringLiteral("reader.page"), [self]() -> std::optional<QRectF> {
        return self && self->m_ports.gestureArea ? self->m_ports.gestureArea() : std::nullopt;
    }));
    // The count is captured by value: 1 serves "reader.ayah" and 2 serves "reader.ayahs", each
    // with bounds and an outline.
    for (const int count : {1, 2}) {
        m_removers.push_back(GuideTargets::provide(
            count == 1 ? QStringLiteral("reader.ayah") : QStringLiteral("reader.ayahs"),
            [self, count]() -> std::optional<QRectF> { return self ? self->guideBounds(count) : std::nullopt; },
            [self, count]() -> std::optional<QPainterPath> { return self ? self->guideOutline(count) : std::nullopt; }));
    }
    m_removers.push_back(GuideTargets::provide(QStringLiteral("reader.surahHeader"), [self]() -> std::optional<QRectF> {
        return self ? self->guideHeaderRect() : std::nullopt;
    }));
    m_removers.push_back(GuideActions::provide(QStringLiteral("reader.openSampleTray"), [self] {
        return self ? self->openGuideAyahTray() : guideDone();
    }));
}

void LeafGuideHooks::stop()
{
    for (GuideRemover& remove : m_removers)
        remove();
    // Emptying the list makes a second stop() harmless and lets start() register again.
    m_removers.clear();
}

} // namespace sq
