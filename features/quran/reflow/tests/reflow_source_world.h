#pragma once

// A small world for the reflow source: pages of synthetic art whose words the word asset lists,
// the ayah regions of the surahs over them, a word repository whose load the test may hold, and
// an asset bundle that counts, holds or spoils page art reads.

#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "packages/mushaf_reflow/tests/reflow_page_fixture.h"

#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QSet>

#include <map>
#include <memory>

namespace sq::testing {

struct WorldWord
{
    int surah = 0;
    int ayah = 0;
    int word = 0;
};

// Pages and what is printed on them.
class ReflowWorld
{
public:
    // Words 3 to a line, lines 400 apart from y 600, right to left.
    void print(int page, const QList<WorldWord>& words)
    {
        ReflowPageFixture art;
        MushafWordPageEntry entry;
        entry.page = page;
        for (int i = 0; i < words.size(); ++i) {
            const WorldWord& w = words[i];
            const quint16 owner = art.word(w.surah, w.ayah, w.word);
            const double y = 600 + 400 * (i / 3), x = 3200 - 1000 * (i % 3);
            art.text(ReflowPageFixture::lens(x, x + 500, y + 40, 120, 40), owner);
            entry.words.append({w.surah, w.ayah, w.word, 0, 0});
        }
        entry.owners = art.owners;
        m_pages[page] = entry;
        m_art.insert(page, art.bytes());
    }

    QByteArray art(int page) const { return m_art.value(page); }
    bool printed(int page) const { return m_pages.count(page) > 0; }

    std::shared_ptr<const MushafWordAsset> asset() const
    {
        MushafWordAssetContent content;
        for (const auto& [page, entry] : m_pages)
            content.pages.append(entry);
        return MushafWordAsset::parse(encodeMushafWordAsset(content));
    }

    // The ayah regions: each word's ayah has a region on each page it is printed on.
    QByteArray regions() const
    {
        std::map<std::pair<int, int>, QSet<int>> pagesOf;
        for (const auto& [page, entry] : m_pages)
            for (const MushafWordEntry& w : entry.words)
                pagesOf[{w.surah, w.ayah}].insert(page);
        QByteArray ayahs;
        for (const auto& [key, pages] : pagesOf) {
            QList<int> sorted(pages.cbegin(), pages.cend());
            std::sort(sorted.begin(), sorted.end());
            QByteArray regions;
            for (int p : sorted) {
                if (!regions.isEmpty())
                    regions += ',';
                regions += QStringLiteral(R"({"page": %1, "segments": [{"polygon": [[0.1, 0.1], [0.9, 0.1], [0.9, 0.2], [0.1, 0.2]]}]})")
                               .arg(p).toUtf8();
            }
            if (!ayahs.isEmpty())
                ayahs += ',';
            ayahs += QStringLiteral(R"({"surah": %1, "ayah": %2, "page": %3, "regions": [%4]})")
                         .arg(key.first).arg(key.second).arg(sorted.first()).arg(QString::fromUtf8(regions))
                         .toUtf8();
        }
        return gzipCompress(R"({"meta": {"verified": true}, "ayahs": [)" + ayahs + "]}");
    }

private:
    std::map<int, MushafWordPageEntry> m_pages;
    QHash<int, QByteArray> m_art;
};

// A word repository over a given asset; its load may be held until release().
class HeldWords : public MushafWordRepository
{
public:
    explicit HeldWords(AssetPtr asset) : m_asset(std::move(asset)) {}

    QFuture<AssetPtr> load() override
    {
        ++loads;
        if (!hold)
            return QtFuture::makeReadyFuture(m_asset);
        auto promise = std::make_shared<QPromise<AssetPtr>>();
        promise->start();
        m_held.append(promise);
        return promise->future();
    }
    void release()
    {
        hold = false;
        const auto held = std::exchange(m_held, {});
        for (const auto& promise : held) {
            promise->addResult(m_asset);
            promise->finish();
        }
    }
    void replace(AssetPtr asset) { m_asset = std::move(asset); }

    bool hold = false;
    int loads = 0;

private:
    AssetPtr m_asset;
    QList<std::shared_ptr<QPromise<AssetPtr>>> m_held;
};

// Page art from the world; counts reads per page, spoils pages on demand (malformed bytes).
class WorldBundle : public MushafAssetBundle
{
public:
    explicit WorldBundle(const ReflowWorld& world) : m_world(world) {}

    QFuture<QByteArray> load(const QString& key) override
    {
        for (int page = 1; page <= 604; ++page) {
            if (key != MushafInkRepository::assetFor(page))
                continue;
            ++reads[page];
            if (spoiled.contains(page))
                return QtFuture::makeReadyFuture(QByteArray("\x1f\x8b not gzip", 12));
            if (!m_world.printed(page))
                break;
            return QtFuture::makeReadyFuture(m_world.art(page));
        }
        QPromise<QByteArray> promise;
        promise.start();
        promise.setException(MushafFormatError(QStringLiteral("no asset ") + key));
        promise.finish();
        return promise.future();
    }
    void evict(const QString&) override {}

    QHash<int, int> reads;
    QSet<int> spoiled;

private:
    const ReflowWorld& m_world;
};

} // namespace sq::testing
