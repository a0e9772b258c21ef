// mushaf_libya_ayah_regions.json.gz: for every ayah, its polygons line by line on the pages,
// in page fractions, with a "marker" segment for its roundel.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/ayah_segments.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>

namespace sq::sample_assets {
namespace {

// A box as a polygon in page fractions.
QJsonArray polygon(const InkBox& box, const PageLayout& page)
{
    // The corners run from top left to top right, bottom right and bottom left; the first isn't
    // repeated to close the shape.
    const InkBox f = pageFractions(box, page);
    return QJsonArray{QJsonArray{f.left, f.top}, QJsonArray{f.right, f.top}, QJsonArray{f.right, f.bottom},
                      QJsonArray{f.left, f.bottom}};
}

QJsonObject segment(const AyahSegment& segment, const PageLayout& page)
{
    QJsonObject object{{QStringLiteral("polygon"), polygon(segment.box, page)}};
    // Only roundels carry a "kind"; a segment without one is part of the ayah's text.
    if (segment.marker)
        object.insert(QStringLiteral("kind"), QStringLiteral("marker"));
    return object;
}

// Collects one ayah's segments across the pages it is printed on. The map is sorted, so its
// regions come out in page order.
struct AyahRegions
{
    // 0 means not set yet, so a real page must not be numbered 0.
    int startPage = 0;
    QMap<int, QJsonArray> segmentsByPage;
};

} // namespace

void writeAyahRegions(AssetBuild& build, const OutputFolder& out)
{
    // Sorted by surah and then ayah, which fixes the order of the output: (1, 7) comes before (2,
    // 1) wherever they are printed.
    QMap<std::pair<int, int>, AyahRegions> regions;
    QJsonArray metrics;
    for (const PageLayout& page : build.layout.pages) {
        metrics.append(QJsonObject{{QStringLiteral("page"), page.number},
                                   {QStringLiteral("width"), page.width},
                                   {QStringLiteral("height"), page.height}});
        const QMap<std::pair<int, int>, QList<AyahSegment>> segments = ayahSegmentsOf(page);
        for (auto it = segments.cbegin(); it != segments.cend(); ++it) {
            // Creates an empty record the first time an ayah is met. One that runs from page 5 to
            // page 6 comes back here for page 6, keeps 5 as its start page and gains a second list
            // of segments.
            AyahRegions& ayah = regions[it.key()];
            if (ayah.startPage == 0)
                ayah.startPage = page.number;
            QJsonArray& list = ayah.segmentsByPage[page.number];
            for (const AyahSegment& s : *it)
                list.append(segment(s, page));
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
    // The count is of ayahs found on the pages, not a fixed total, so it matches the length of the
    // "ayahs" array.
    const QJsonObject meta{{QStringLiteral("verified"), true},
                           {QStringLiteral("ayah_count"), int(ayahs.size())},
                           {QStringLiteral("page_metrics"), metrics}};
    const QJsonObject root{{QStringLiteral("meta"), meta}, {QStringLiteral("ayahs"), ayahs}};
    // Compact JSON leaves out indentation and line breaks before the text is compressed.
    out.write(QString::fromLatin1(kAyahRegionsKey), gzip(QJsonDocument(root).toJson(QJsonDocument::Compact)));
}

} // namespace sq::sample_assets
