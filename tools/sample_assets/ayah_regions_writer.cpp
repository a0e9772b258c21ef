// mushaf_libya_ayah_regions.json.gz: for every ayah, its polygons line by line on the pages,
// in page fractions, with a "marker" segment for its roundel.
#include "tools/sample_assets/asset_build.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>

#include <cmath>

namespace sq::sample_assets {
namespace {

constexpr double kTextPad = 12;   // page units of air around an ayah's ink on a line
constexpr double kMarkerPad = 2;  // around a roundel
constexpr double kPrecision = 1e6; // fractions are written with six decimals

double floorTo(double v)
{
    return std::floor(v * kPrecision) / kPrecision;
}

double ceilTo(double v)
{
    return std::ceil(v * kPrecision) / kPrecision;
}

// A rectangle in page units as a polygon in page fractions, rounded outward and kept on the page.
QJsonArray polygon(const InkBox& box, const PageLayout& page)
{
    const double left = std::max(0.0, floorTo(box.left / page.width));
    const double right = std::min(1.0, ceilTo(box.right / page.width));
    const double top = std::max(0.0, floorTo(box.top / page.height));
    const double bottom = std::min(1.0, ceilTo(box.bottom / page.height));
    return QJsonArray{QJsonArray{left, top}, QJsonArray{right, top}, QJsonArray{right, bottom},
                      QJsonArray{left, bottom}};
}

QJsonObject segment(const InkBox& box, const PageLayout& page, bool marker)
{
    QJsonObject object{{QStringLiteral("polygon"), polygon(box, page)}};
    if (marker)
        object.insert(QStringLiteral("kind"), QStringLiteral("marker"));
    return object;
}

struct AyahOnLine
{
    int line = -1;
    InkBox text;
};

struct AyahRegions
{
    int startPage = 0;
    QMap<int, QJsonArray> segmentsByPage;
};

// The half height of a line's band: enough to cover all of the line's ink, the same above
// and below its centre so that the band's middle is the line's centre.
double bandHalfHeight(const PageLayout& page, int line)
{
    double half = 0.5 * kLinePitch * 0.5;
    const double centre = page.lines[line].centre;
    for (const PrintedItem& item : page.items) {
        if (item.line == line && !item.ink.isEmpty())
            half = std::max({half, centre - item.ink.top, item.ink.bottom - centre});
    }
    return half;
}

} // namespace

void writeAyahRegions(AssetBuild& build, const OutputFolder& out)
{
    QMap<std::pair<int, int>, AyahRegions> regions;
    QJsonArray metrics;
    for (const PageLayout& page : build.layout.pages) {
        metrics.append(QJsonObject{{QStringLiteral("page"), page.number},
                                   {QStringLiteral("width"), page.width},
                                   {QStringLiteral("height"), page.height}});
        QList<double> halves;
        for (int l = 0; l < page.lines.size(); ++l)
            halves.append(bandHalfHeight(page, l));
        // Text runs of each ayah, line by line in reading order; then its roundel.
        QList<std::pair<std::pair<int, int>, AyahOnLine>> runs;
        for (int i = 0; i < page.items.size(); ++i) {
            const PrintedItem& item = page.items[i];
            if (!item.belongsToAyah())
                continue;
            const std::pair key{item.surah, item.ayah};
            AyahRegions& ayah = regions[key];
            if (ayah.startPage == 0)
                ayah.startPage = page.number;
            if (item.kind == ItemKind::AyahFrame) {
                InkBox box = item.ink;
                box.left -= kMarkerPad;
                box.right += kMarkerPad;
                box.top -= kMarkerPad;
                box.bottom += kMarkerPad;
                ayah.segmentsByPage[page.number].append(segment(box, page, true));
                continue;
            }
            if (item.kind == ItemKind::AyahNumber)
                continue; // inside the roundel's marker
            if (runs.isEmpty() || runs.last().first != key || runs.last().second.line != item.line)
                runs.append({key, {item.line, {}}});
            runs.last().second.text.unite(item.ink);
        }
        // Pad each run, never past the middle of the gap to the next run on its line.
        for (int r = 0; r < runs.size(); ++r) {
            AyahOnLine& run = runs[r].second;
            const LineBox& line = page.lines[run.line];
            InkBox box = run.text;
            double left = box.left - kTextPad;
            double right = box.right + kTextPad;
            for (int o = 0; o < runs.size(); ++o) {
                const AyahOnLine& other = runs[o].second;
                if (o == r || other.line != run.line)
                    continue;
                if (other.text.right <= box.left)
                    left = std::max(left, (other.text.right + box.left) / 2);
                if (other.text.left >= box.right)
                    right = std::min(right, (other.text.left + box.right) / 2);
            }
            box.left = std::min(left, box.left);
            box.right = std::max(right, box.right);
            box.top = line.centre - halves[run.line];
            box.bottom = line.centre + halves[run.line];
            // Keep reading order: text segments of a page before its marker when both exist.
            QJsonArray& segments = regions[runs[r].first].segmentsByPage[page.number];
            int at = int(segments.size());
            while (at > 0 && segments[at - 1].toObject().contains(QStringLiteral("kind")))
                --at;
            segments.insert(at, segment(box, page, false));
        }
    }

    QJsonArray ayahs;
    for (auto it = regions.cbegin(); it != regions.cend(); ++it) {
        QJsonArray regionList;
        for (auto page = it->segmentsByPage.cbegin(); page != it->segmentsByPage.cend(); ++page)
            regionList.append(QJsonObject{{QStringLiteral("page"), page.key()}, {QStringLiteral("segments"), *page}});
        ayahs.append(QJsonObject{{QStringLiteral("surah"), it.key().first},
                                 {QStringLiteral("ayah"), it.key().second},
                                 {QStringLiteral("page"), it->startPage},
                                 {QStringLiteral("regions"), regionList}});
    }
    const QJsonObject meta{{QStringLiteral("verified"), true},
                           {QStringLiteral("ayah_count"), int(ayahs.size())},
                           {QStringLiteral("page_metrics"), metrics}};
    const QJsonObject root{{QStringLiteral("meta"), meta}, {QStringLiteral("ayahs"), ayahs}};
    out.write(QString::fromLatin1(kAyahRegionsKey), gzip(QJsonDocument(root).toJson(QJsonDocument::Compact)));
}

} // namespace sq::sample_assets
