#pragma once

// The sample pages that scripts/test builds (SQ_SAMPLE_ASSET_DIR): their ayah regions and
// their word indexes, joined with ink maps built from the pages' art as the app builds them.

#include "core/compression/compression.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>

#include <algorithm>
#include <memory>

namespace sq::testing {

class SamplePages
{
public:
    static constexpr char kWordAsset[] = "assets/data/mushaf_libya_words.bin.br";

    // False (with nothing loaded) when the sample assets are not built.
    bool load() { return load(qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR")); }
    bool load(const QString& dir)
    {
        if (dir.isEmpty() || !QFile::exists(dir + u'/' + QLatin1String(kWordAsset)))
            return false;
        m_root = QDir(dir);
        m_map = parseLibyanMushafMap(read(u"assets/data/mushaf_libya_ayah_regions.json.gz"_qs));
        m_words = MushafWordAsset::parse(unbrotli(read(QLatin1String(kWordAsset)), 64ll << 20));
        return m_map.isVerified() && m_words;
    }

    const LibyanMushafMap& map() const { return m_map; }
    QList<LibyanAyahRegion> regions(int page) const { return m_map.ayahsOnPage(page); }

    MushafWordIndexPtr index(int page)
    {
        if (const auto found = m_indexes.constFind(page); found != m_indexes.cend())
            return *found;
        const MushafInkRuns runs = MushafInkRepository::inkRunsFor(page, regions(page));
        const QByteArray bytes = read(MushafInkRepository::assetFor(page));
        const std::optional<MushafInkPayload> payload = buildInkPayload({page, bytes, runs.regions, runs.ayahKeys});
        MushafWordIndexPtr index = payload ? MushafWordIndex::join(m_words->page(page), payload->toMap()) : nullptr;
        m_indexes.insert(page, index);
        return index;
    }

    // On a page of two surahs: the lowest text line's bottom of the first surah and the highest
    // text line's top of the last (page fractions), the gap between them being its header band.
    std::pair<double, double> surahGap(int page) const
    {
        const QList<LibyanAyahRegion> onPage = regions(page);
        const int next = onPage.isEmpty() ? 0 : onPage.last().surah;
        double bottom = 0;
        double top = 1;
        for (const LibyanAyahRegion& r : onPage) {
            for (const LibyanPageRegion& part : r.regions) {
                for (const LibyanRegionSegment& s : part.segments) {
                    if (part.page != page || s.polygon().isEmpty() || s.role() == LibyanRegionSegment::Role::Marker)
                        continue;
                    if (r.surah == next)
                        top = std::min(top, s.bounds().top());
                    else
                        bottom = std::max(bottom, s.bounds().bottom());
                }
            }
        }
        return {bottom, top};
    }

    // The first page from `from` on that holds the ends of one surah and the start of the next.
    int twoSurahPage(int from = 3) const
    {
        for (int page = from; page <= 602; ++page) {
            const QList<LibyanAyahRegion> onPage = regions(page);
            if (!onPage.isEmpty() && onPage.first().surah != onPage.last().surah)
                return page;
        }
        return 0;
    }

private:
    QByteArray read(const QString& key) const
    {
        QFile file(m_root.filePath(key));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    QDir m_root;
    LibyanMushafMap m_map;
    std::shared_ptr<const MushafWordAsset> m_words;
    QHash<int, MushafWordIndexPtr> m_indexes;
};

} // namespace sq::testing
