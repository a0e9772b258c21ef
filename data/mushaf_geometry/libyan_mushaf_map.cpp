/*
 * Builds the geometry values and answers lookups on them. A segment derives its role and bounding
 * box once, at construction, so the hit test and the ink queries read them without walking the
 * polygon again. The map constructor folds repeated keys into one list and records each key's
 * position, which find() uses for direct access, while ayahsOnPage() scans the list.
 */
#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <algorithm>

namespace sq {

namespace {

// Narrower pieces on an earlier page are slivers of ink that spill over, not the ayah's start.
constexpr double kStartPageMinWidth = 0.03;

LibyanRegionSegment::Role roleOf(const std::optional<QString>& kind)
{
    if (!kind)
        return LibyanRegionSegment::Role::Text;
    // The match is exact and case-sensitive: "Marker" would become Other.
    if (*kind == QLatin1StringView("marker"))
        return LibyanRegionSegment::Role::Marker;
    if (*kind == QLatin1StringView("hit"))
        return LibyanRegionSegment::Role::Hit;
    return LibyanRegionSegment::Role::Other;
}

QRectF boundsOf(const QList<QPointF>& polygon)
{
    if (polygon.isEmpty())
        return {};
    // Seeded from the first point, since starting at zero would stretch every box to the page's
    // corner.
    double left = polygon.first().x();
    double right = left;
    double top = polygon.first().y();
    double bottom = top;
    for (const QPointF& p : polygon) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace

// Role and bounds are computed from the members, not from the moved-from parameters. This relies
// on m_polygon and m_kind being declared before them in the class.
LibyanRegionSegment::LibyanRegionSegment(QList<QPointF> polygon, std::optional<QString> kind)
    : m_polygon(std::move(polygon))
    , m_kind(std::move(kind))
    , m_role(roleOf(m_kind))
    , m_bounds(boundsOf(m_polygon))
{
}

int LibyanAyahRegion::startPage() const
{
    int start = page;
    for (const LibyanPageRegion& region : regions) {
        // Compares with the earliest page accepted so far, so regions may come in any order. With
        // page 50, a piece 0.01 wide on 49 and one 0.4 wide on 48, the result is 48.
        if (region.page >= start)
            continue;
        const bool realText = std::any_of(region.segments.cbegin(), region.segments.cend(),
                                          [](const LibyanRegionSegment& s) {
                                              return s.role() != LibyanRegionSegment::Role::Marker
                                                  && !s.polygon().isEmpty()
                                                  && s.bounds().width() >= kStartPageMinWidth;
                                          });
        if (realText)
            start = region.page;
    }
    return start;
}

QString LibyanAyahRegion::key() const
{
    return QString::number(surah) + u':' + QString::number(ayah);
}

LibyanMushafMap::LibyanMushafMap(bool verified, std::optional<int> declaredAyahCount,
                                 QHash<int, LibyanPageMetrics> pageMetrics,
                                 const QList<LibyanAyahRegion>& ayahsInFileOrder)
    : m_verified(verified)
    , m_pageMetrics(std::move(pageMetrics))
{
    m_ayahs.reserve(ayahsInFileOrder.size());
    for (const LibyanAyahRegion& entry : ayahsInFileOrder) {
        const qint64 key = keyOf(entry.surah, entry.ayah);
        const auto it = m_indexByKey.constFind(key);
        if (it != m_indexByKey.cend()) {
            // Replacing in place keeps the recorded positions valid. Entries 1:1, 1:2, 1:1 leave
            // two, with the third in the first position.
            m_ayahs[*it] = entry;
        } else {
            m_indexByKey.insert(key, m_ayahs.size());
            m_ayahs.append(entry);
        }
    }
    m_declaredAyahCount = declaredAyahCount.value_or(int(m_ayahs.size()));
}

const LibyanAyahRegion* LibyanMushafMap::find(int surah, int ayah) const
{
    const auto it = m_indexByKey.constFind(keyOf(surah, ayah));
    // The pointer is into the map's own list, so it must not outlive the map.
    return it == m_indexByKey.cend() ? nullptr : &m_ayahs.at(*it);
}

QList<LibyanAyahRegion> LibyanMushafMap::ayahsOnPage(int page) const
{
    QList<LibyanAyahRegion> onPage;
    for (const LibyanAyahRegion& ayah : m_ayahs) {
        if (std::any_of(ayah.regions.begin(), ayah.regions.end(),
                        [page](const LibyanPageRegion& r) { return r.page == page; }))
            onPage << ayah;
    }
    return onPage;
}

} // namespace sq
