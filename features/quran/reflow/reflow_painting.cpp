/*
 * Builds painter paths for the units of a reflowed page and fills them for a laid-out row.
 * paintReflowRow walks the placed units and asks reflowUnitPaths for the outlines of each; that
 * function answers from a static table or calls buildPaths and files the result. The table is
 * keyed by unit address and holds pages weakly, so it never keeps a page alive and must check that
 * an entry still belongs to the page asked about. It has no lock, so calls have to stay on one
 * thread. Recording runs the same painting into a QPicture.
 */
#include "features/quran/reflow/reflow_painting.h"

#include "packages/mushaf_share/page_image.h"
#include "packages/mushaf_share/path_data.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>

#include <array>
#include <memory>

namespace sq {
namespace {

// Later roles paint over earlier ones. buildPaths copies only the buckets named here, so a role
// left out of this list would lose its whole contours.
constexpr std::array<MushafLayerRole, 10> kDrawingOrder{
    MushafLayerRole::background, MushafLayerRole::tint, MushafLayerRole::gold,    MushafLayerRole::green,
    MushafLayerRole::rule,       MushafLayerRole::ornament, MushafLayerRole::literal, MushafLayerRole::text,
    MushafLayerRole::mark,       MushafLayerRole::sajda};

struct KeptPaths
{
    std::weak_ptr<const ReflowPageGeom> page;
    QList<ReflowRolePath> paths;
};

// By the unit's address; an entry counts only while its page is the one alive at that address.
QHash<const ReflowUnitGeom*, KeptPaths>& kept()
{
    static QHash<const ReflowUnitGeom*, KeptPaths> table;
    return table;
}

// erase already returns the next entry, so the iterator is advanced only when the entry stays.
void forgetDeadPages()
{
    QHash<const ReflowUnitGeom*, KeptPaths>& table = kept();
    for (auto it = table.begin(); it != table.end();)
        it = it->page.expired() ? table.erase(it) : std::next(it);
}

// Each contour takes five numbers: start, end, a flag for writeSubpath, role and fill rule; the
// role of row 2 is thus at index 13. A role out of range becomes text. The row itself is not
// checked here, so callers run validRow first.
MushafLayerRole roleOf(const ReflowPageGeom& page, int row)
{
    const int index = page.contours[5 * row + 3];
    return index >= 0 && index < kMushafLayerRoleCount ? MushafLayerRole(index) : MushafLayerRole::text;
}

// Each row also needs an x and y pair in starts: row 3 reads entries 6 and 7, so starts must hold
// at least 8. An empty span (start equal to end) passes.
bool validRow(const ReflowPageGeom& page, int row)
{
    if (row < 0 || row >= page.rowCount() || 2 * row + 1 >= page.starts.size())
        return false;
    const int start = page.contours[5 * row], end = page.contours[5 * row + 1];
    return start >= 0 && start <= end && end <= page.pathData.size();
}

// Checks the row itself because nested contours of a cut arrive here unchecked; a bad one is left
// out and the rest of the shape still gets written.
void writeRow(const ReflowPageGeom& page, int row, QPainterPath& path, double dx, double dy)
{
    if (!validRow(page, row))
        return;
    writeSubpath(page.pathData, page.contours[5 * row], page.contours[5 * row + 1], page.contours[5 * row + 2] == 1,
                 path, page.starts[2 * row], page.starts[2 * row + 1], dx, dy, 1, 1);
}

QList<ReflowRolePath> buildPaths(const ReflowPageGeom& page, const ReflowUnitGeom& unit)
{
    const double dx = -unit.left, dy = -unit.top;
    // Per role, its paths by fill rule in the order first met.
    std::array<QList<ReflowRolePath>, kMushafLayerRoleCount> byRole;
    for (int row : unit.contours) {
        if (!validRow(page, row))
            continue;
        const MushafLayerRole role = roleOf(page, row);
        const Qt::FillRule rule = page.contours[5 * row + 4] == 1 ? Qt::OddEvenFill : Qt::WindingFill;
        QList<ReflowRolePath>& paths = byRole[size_t(role)];
        ReflowRolePath* target = nullptr;
        // A role has at most two paths, one per fill rule. The pointer is into the list, so it
        // must not be used after another append.
        for (ReflowRolePath& p : paths)
            if (p.path.fillRule() == rule)
                target = &p;
        if (!target) {
            paths.append({role, QPainterPath()});
            target = &paths.last();
            target->path.setFillRule(rule);
        }
        writeRow(page, row, target->path, dx, dy);
    }
    QList<ReflowRolePath> out;
    for (MushafLayerRole role : kDrawingOrder)
        out += byRole[size_t(role)];
    // The shared contour and its nested ones go into one odd-even path, so a contour directly
    // inside the outer one becomes a hole before the knife is applied.
    for (const ReflowCut& cut : unit.cuts) {
        if (!validRow(page, cut.contour))
            continue;
        QPainterPath contour;
        contour.setFillRule(Qt::OddEvenFill);
        writeRow(page, cut.contour, contour, dx, dy);
        for (int nested : cut.nested)
            writeRow(page, nested, contour, dx, dy);
        QPolygonF polygon;
        // The polygon is a flat run of x and y; a trailing x without its y is ignored.
        for (qsizetype i = 0; i + 1 < cut.polygon.size(); i += 2)
            polygon << QPointF(cut.polygon[i] + dx, cut.polygon[i + 1] + dy);
        QPainterPath knife;
        knife.addPolygon(polygon);
        knife.closeSubpath();
        // One word takes the inside of the knife and the other the outside, so the two pieces
        // together make up the contour without overlapping.
        out.append({roleOf(page, cut.contour), cut.first ? contour.intersected(knife) : contour.subtracted(knife)});
    }
    return out;
}

} // namespace

QList<ReflowRolePath> reflowUnitPaths(const ReflowPageGeomPtr& page, int unit)
{
    if (!page || unit < 0 || unit >= page->units.size())
        return {};
    const ReflowUnitGeom* key = &page->units[unit];
    QHash<const ReflowUnitGeom*, KeptPaths>& table = kept();
    // A freed page's address can be reused by a new one. Its weak pointer then locks to null,
    // which differs from the page given, and the insert below replaces the stale entry.
    if (const auto it = table.constFind(key); it != table.cend() && it->page.lock() == page)
        return it->paths;
    // Dead entries are swept only once the table is this large, which spares most misses the full
    // scan. Entries of living pages stay, so this is no hard limit.
    if (table.size() >= 4096)
        forgetDeadPages();
    QList<ReflowRolePath> paths = buildPaths(*page, *key);
    table.insert(key, {page, paths});
    return paths;
}

QColor reflowColour(MushafLayerRole role, const MushafInks& inks)
{
    MushafSvgPath path;
    path.role = role; // a literal without its own colour takes the text ink
    return QColor::fromRgba(mushafLayerColour(path, inks));
}

void paintReflowRow(QPainter& painter, const ReflowRow& row, const MushafInks& inks, double scale,
                    const std::function<bool(const ReflowItem&)>& only,
                    const std::function<QColor(const ReflowItem&)>& recolour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < row.placed.size(); ++i) {
        const ReflowPlaced& placed = row.placed[i];
        if (only && !only(placed.item))
            continue;
        const ReflowBox box = row.boxOf(i);
        painter.save();
        // The move comes before the scaling, so the position is not shrunk by the unit's own
        // scale. With x 100, unit scale 0.5 and row scale 2, the unit starts at pixel 200 and its
        // point 10 lands at 210.
        painter.translate(placed.x * scale, box.top * scale);
        painter.scale(placed.scale * scale, placed.scale * scale);
        // Asked once per unit, so all its layers share the answer.
        const std::optional<QColor> one = recolour ? std::optional<QColor>(recolour(placed.item)) : std::nullopt;
        for (const ReflowRolePath& p : reflowUnitPaths(placed.item.page, placed.item.unit))
            painter.fillPath(p.path, one ? *one : reflowColour(p.role, inks));
        painter.restore();
    }
    painter.restore();
}

// Scale and inks are fixed in the recording, so a change of either needs a new picture. The
// painter is ended before the return to complete the recording.
QPicture recordReflowRow(const ReflowRow& row, const MushafInks& inks, double scale)
{
    QPicture picture;
    QPainter painter(&picture);
    paintReflowRow(painter, row, inks, scale);
    painter.end();
    return picture;
}

int reflowPathsKeptForTesting()
{
    // Sweeping first makes the count cover living pages only.
    forgetDeadPages();
    return int(kept().size());
}

} // namespace sq
