/*
 * Builds a small fixed world of pages and turns the same words into the forms the printed code
 * reads: ink maps, page words, a word asset and a gzipped baselines table. They agree because word
 * i of a page is contour i with owner i + 1, and because the page's fingerprint goes into the
 * asset and the table alike. The fake services answer from that world, note what they are asked,
 * and keep ink and word loads waiting until the test releases them.
 */
#pragma once

// A small printed world for the tests: pages of words on lines with boxes, the word asset and
// ink maps made from them, a word repository and a service port whose answers the test holds
// back and releases, and a baselines table written from the same boxes.

#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "data/mushaf_words/mushaf_word_asset.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/printed/printed_baseline_table.h"
#include "features/quran/printed/printed_services.h"
#include "features/quran/printed/tests/printed_fixtures.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QPromise>

#include <map>
#include <memory>

namespace sq::testing {

struct WorldWord
{
    MushafWordKey key;
    int line = 0;
    MushafInkRect box; // page-normalised
};

struct WorldPage
{
    int page = 0;
    QList<WorldWord> words; // in page order
    // Differs from page to page, so the data of one page does not match another: page 7 gives
    // 0x1007.
    quint32 fingerprint() const { return 0x1000u + quint32(page); }
};

// Page p holds ayah (p, 1) of three words on line 0 and ayah (p, 2) of two words, the first
// on line 0 and the second on line 1. Ayah (200, 1) has words 1-2 on page 50 and 3 on page 51.
inline QMap<int, WorldPage> makeWorld(int pages = 60)
{
    QMap<int, WorldPage> world;
    for (int p = 1; p <= pages; ++p) {
        WorldPage page{p, {}};
        auto add = [&](int s, int a, int w, int line, double right) {
            page.words.append({{s, a, w}, line, {right - 0.1, 0.1 + 0.1 * line, right, 0.15 + 0.1 * line}});
        };
        add(p, 1, 1, 0, 0.95);
        add(p, 1, 2, 0, 0.82);
        add(p, 1, 3, 0, 0.70);
        add(p, 2, 1, 0, 0.55);
        add(p, 2, 2, 1, 0.95);
        if (p == 50) {
            // These follow the page's own five words, so they have indexes 5 and 6 on page 50.
            add(200, 1, 1, 1, 0.80);
            add(200, 1, 2, 1, 0.66);
        } else if (p == 51) {
            add(200, 1, 3, 1, 0.80);
        }
        world.insert(p, page);
    }
    return world;
}

inline MushafInkMapPtr inkMapOf(const WorldPage& page)
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = page.page;
    map->canvas = QSizeF(3904, 5504);
    map->linePitch = 0.1;
    // The middles of the line boxes, 0.10 to 0.15 and 0.20 to 0.25. They differ from the box
    // bottoms that tableOf writes as baselines, so a test can tell which of the two a baseline
    // came from.
    map->lineCentres = {0.125, 0.225};
    for (const WorldWord& w : page.words) {
        MushafInkContour contour;
        contour.bounds = w.box;
        contour.line = w.line;
        map->contours.append(contour);
    }
    return map;
}

inline MushafPageWordsPtr pageWordsOf(const WorldPage& page)
{
    auto words = std::make_shared<MushafPageWords>();
    words->page = page.page;
    // Each word is a single contour, so the two counts are equal.
    words->contourCount = int(page.words.size());
    words->inkFingerprint = page.fingerprint();
    for (int i = 0; i < page.words.size(); ++i) {
        MushafWord word;
        word.key = page.words[i].key;
        word.primary = {i};
        words->words.append(word);
        words->owners.append(quint16(i + 1));
    }
    return words;
}

// Goes through the real encoder and parser, so the tests read an asset in its packaged form. QMap
// iterates by key, which puts the pages in ascending order.
inline std::shared_ptr<const MushafWordAsset> wordAssetOf(const QMap<int, WorldPage>& world)
{
    MushafWordAssetContent content;
    for (const WorldPage& page : world) {
        MushafWordPageEntry entry;
        entry.page = page.page;
        entry.inkFingerprint = page.fingerprint();
        for (int i = 0; i < page.words.size(); ++i) {
            const MushafWordKey& key = page.words[i].key;
            entry.words.append({key.surah, key.ayah, key.word, key.ayah, key.word});
            entry.owners.append(quint16(i + 1));
        }
        content.pages.append(entry);
    }
    return MushafWordAsset::parse(encodeMushafWordAsset(content));
}

// The table the world's boxes give, in version 2 (widths, baselines at the box bottoms, gaps
// on a line) or 1.
inline QByteArray tableOf(const QMap<int, WorldPage>& world, int version = 2)
{
    QList<PrintedBaselinePageEntry> pages;
    for (const WorldPage& page : world) {
        // The canvas is the 3904 by 5504 that printedPage fills in, the same as in inkMapOf.
        PrintedBaselinePageEntry entry = printedPage(page.page, {}, page.fingerprint(), quint32(page.words.size()));
        for (int i = 0; i < page.words.size(); ++i) {
            const WorldWord& w = page.words[i];
            std::optional<double> gap;
            // A gap needs a word before it on the same line, so the first word of a line has none.
            // For the first two words of a page, the left edge 0.85 less the right edge 0.82 gives
            // 0.03.
            if (i > 0 && page.words[i - 1].line == w.line)
                gap = page.words[i - 1].box.left - w.box.right;
            entry.words.append(printedWord(w.key.surah, w.key.ayah, w.key.word, w.box.width(), w.box.bottom, gap));
        }
        // Sorted by key only after the gaps are taken, since those depend on the neighbours in
        // page order.
        std::stable_sort(entry.words.begin(), entry.words.end(), [](const auto& a, const auto& b) {
            return std::tie(a.surah, a.ayah, a.word) < std::tie(b.surah, b.ayah, b.word);
        });
        pages.append(entry);
    }
    return gzipCompress(encodePrintedBaselines(version, pages));
}

// Answers from one ready asset. What loaded returns follows assetLoaded alone, not whether load
// has run, so an asset can count as loaded while a load is still held.
class FakeWordRepository : public MushafWordRepository
{
public:
    explicit FakeWordRepository(std::shared_ptr<const MushafWordAsset> asset)
        : MushafWordRepository(MushafWordStore())
        , m_asset(std::move(asset))
    {
    }

    QFuture<std::shared_ptr<const MushafWordAsset>> load() override
    {
        ++loads;
        if (!holdLoad)
            return QtFuture::makeReadyFuture(m_asset);
        // Held through a shared pointer because a QPromise cannot be copied, while the elements of
        // a QList must be.
        heldLoads.append(std::make_shared<QPromise<std::shared_ptr<const MushafWordAsset>>>());
        heldLoads.last()->start();
        return heldLoads.last()->future();
    }
    std::shared_ptr<const MushafWordAsset> loaded() const override { return assetLoaded ? m_asset : nullptr; }
    QFuture<MushafWordIndexPtr> indexFor(int page, MushafInkMapPtr map) override
    {
        const MushafPageWordsPtr words = m_asset ? m_asset->page(page) : nullptr;
        if (!words || !map)
            return QtFuture::makeReadyFuture(MushafWordIndexPtr());
        return QtFuture::makeReadyFuture(MushafWordIndexPtr(std::make_shared<const MushafWordIndex>(words, map)));
    }
    void releaseLoads()
    {
        // The list is emptied first, so a load begun while these are answered waits for the next
        // release and does not change the list under the loop.
        const auto held = std::exchange(heldLoads, {});
        for (const auto& promise : held) {
            promise->addResult(m_asset);
            promise->finish();
        }
    }

    bool holdLoad = false;
    bool assetLoaded = true;
    int loads = 0;
    QList<std::shared_ptr<QPromise<std::shared_ptr<const MushafWordAsset>>>> heldLoads;

private:
    std::shared_ptr<const MushafWordAsset> m_asset;
};

// Geometry and ink over the world; ink maps are held until released unless `holdInk` is off.
class FakePrintedServices : public PrintedServices
{
public:
    explicit FakePrintedServices(QMap<int, WorldPage> world)
        : m_world(std::move(world))
        , wordRepository(wordAssetOf(m_world))
    {
    }

    MushafWordRepository* words() override { return hasWords ? &wordRepository : nullptr; }
    bool hasGeometry() override { return geometry; }
    bool hasInk() override { return ink; }
    int inkPoolSize() override { return poolSize; }

    // Pages are walked in ascending order and added at their first word of the ayah, so 200:1
    // gives pages 50 and 51 with 50 as its own page. An ayah without words in the world gives an
    // empty optional.
    QFuture<std::optional<LibyanAyahRegion>> ayahRegion(int surah, int ayah) override
    {
        LibyanAyahRegion region{surah, ayah, 0, {}};
        for (const WorldPage& page : m_world)
            for (const WorldWord& w : page.words)
                if (w.key.surah == surah && w.key.ayah == ayah &&
                    (region.regions.isEmpty() || region.regions.last().page != page.page))
                    region.regions.append(LibyanPageRegion{page.page, {}});
        if (region.regions.isEmpty())
            return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>());
        region.page = region.regions.first().page;
        return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>(region));
    }
    // Lists only the page's first ayah, whatever else stands on it; inkMap below ignores the
    // regions it is given.
    QFuture<QList<LibyanAyahRegion>> ayahsOnPage(int page) override
    {
        QList<LibyanAyahRegion> regions;
        if (m_world.contains(page))
            regions.append(LibyanAyahRegion{page, 1, page, {LibyanPageRegion{page, {}}}});
        return QtFuture::makeReadyFuture(regions);
    }
    QFuture<MushafInkMapPtr> inkMap(int page, const QList<LibyanAyahRegion>&, bool urgent) override
    {
        // Noted before holdInk is looked at, so held and immediate requests are both counted.
        inkCalls.append({page, urgent});
        if (!holdInk)
            return QtFuture::makeReadyFuture(inkMapOf(m_world.value(page)));
        auto promise = std::make_shared<QPromise<MushafInkMapPtr>>();
        promise->start();
        heldInk.insert({page, promise});
        return promise->future();
    }
    void promoteInk(int page) override { promoted.append(page); }
    QFuture<void> warmInk() override
    {
        ++inkWarmUps;
        return QtFuture::makeReadyFuture();
    }

    // Finishes the held ink of the page (every page when 0); `fail` fails it instead.
    void releaseInk(int page = 0, bool fail = false)
    {
        for (auto it = heldInk.begin(); it != heldInk.end();) {
            if (page != 0 && it->first != page) {
                ++it;
                continue;
            }
            const auto promise = it->second;
            const int p = it->first;
            // Taken out before the promise is answered, so code that runs on the answer no longer
            // sees this ink as held. The iterator stays valid if that code adds another request,
            // as inserting into a multimap invalidates none.
            it = heldInk.erase(it);
            if (fail)
                promise->setException(std::make_exception_ptr(MushafWordRangeError(QStringLiteral("no ink"))));
            else
                promise->addResult(inkMapOf(m_world.value(p)));
            promise->finish();
        }
    }
    // Ascending by page, as the multimap is ordered; a page with two held requests is listed
    // twice.
    QList<int> heldPages() const
    {
        QList<int> pages;
        for (const auto& [page, promise] : heldInk)
            pages.append(page);
        return pages;
    }

    const QMap<int, WorldPage>& world() const { return m_world; }

private:
    // Has to stay above wordRepository: members are initialised in the order they are declared,
    // and the repository's asset is built from this map.
    QMap<int, WorldPage> m_world;

public:
    FakeWordRepository wordRepository;
    bool hasWords = true;
    bool geometry = true;
    bool ink = true;
    int poolSize = 4;
    bool holdInk = true;
    QList<std::pair<int, bool>> inkCalls;
    QList<int> promoted;
    int inkWarmUps = 0;
    std::multimap<int, std::shared_ptr<QPromise<MushafInkMapPtr>>> heldInk;
};

} // namespace sq::testing
