#pragma once

// Where the reflow reader gets its material: each printed page's reflow geometry, built in a
// worker from the page's words, ayah regions and page art and kept for the 64 pages used last
// (a page that cannot be reflowed kept as nothing), a build under way shared by every caller;
// and the reading sequence of a whole surah or of one part of a long surah. Everything is
// dropped when the word data's revision moves. UI thread only.

#include "core/async/co_future.h"
#include "core/async/memo.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "packages/mushaf_reflow/reflow_layout.h"
#include "packages/mushaf_reflow/reflow_page.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

namespace sq {

class LibyanMushafGeometryRepository;
class MushafWordRepository;
struct MushafPageWords;
template <class T>
class SharedResult;

// The pages a surah's sequence is built from.
struct ReflowSurahPages
{
    int first = 0; // its own first page for Al-Fatiha, else the page before it
    int last = 0;
    QList<int> parts; // ascending; empty unless the surah spans more than 8 pages
    bool operator==(const ReflowSurahPages&) const = default;
};

struct ReflowPart
{
    QList<ReflowItem> items;
    bool whole = true; // the items are the whole surah's sequence
};

// The word to open at.
struct ReflowTarget
{
    int ayah = 0;
    int word = 0;
};

class ReflowSource : public QObject
{
    Q_OBJECT

public:
    static constexpr int kKeepPages = 64;
    static constexpr int kBatch = 4;
    static constexpr int kPartPages = 4;
    static constexpr int kLongSurah = 8;

    // Over the word and geometry repositories; without either every page is nothing.
    explicit ReflowSource(MushafWordRepository* words = nullptr, LibyanMushafGeometryRepository* geometry = nullptr,
                          QObject* parent = nullptr);
    ~ReflowSource() override;

    // The page's geometry, null when it cannot be reflowed. A cached page is answered with a
    // finished future (its continuations run at once); a build under way is shared.
    virtual QFuture<ReflowPageGeomPtr> page(int page);
    // The cached page (null inside for one that cannot be reflowed), or none when it is not
    // cached; refreshes it like page(). Never waits.
    std::optional<ReflowPageGeomPtr> peek(int page);
    // The surah's pages to build; none when it has no ayah regions (not remembered).
    QFuture<std::optional<ReflowSurahPages>> pagesOf(int surah);
    // The whole surah's reading sequence, built 4 pages at a time; empty when it cannot be
    // built (not remembered, nor is a failure).
    QFuture<QList<ReflowItem>> surah(int surah);
    // The part of a long surah around `page` that holds the target word, or the whole surah.
    QFuture<ReflowPart> part(int surah, int page, ReflowTarget target);

    // The cached pages, least recently used first.
    QList<int> cachedPages() const { return m_order; }
    // Drops every cached page, sequence and page range (the word data changed).
    void evict();

private:
    CoFuture<ReflowPageGeomPtr> build(int page, int revision);
    CoFuture<ReflowPageGeomPtr> buildAndForget(int page, quint64 ticket, int revision);
    void keep(int page, ReflowPageGeomPtr geom, int revision);
    void touch(int page);
    int revision() const;
    CoFuture<std::optional<ReflowSurahPages>> rangeSteps(int surah);
    CoFuture<QList<ReflowItem>> surahSteps(int surah);
    CoFuture<QList<ReflowItem>> sequenceOf(int surah, ReflowSurahPages pages, int from, int to, int batch);
    CoFuture<ReflowPart> partSteps(int surah, int page, ReflowTarget target);

    // The shared source outlives the registry's services at exit, when a cancelled read still
    // resumes its build.
    QPointer<MushafWordRepository> m_words;
    LibyanMushafGeometryRepository* m_geometry;
    QHash<int, ReflowPageGeomPtr> m_cache;
    QList<int> m_order; // least recently used first
    QHash<int, std::shared_ptr<SharedResult<ReflowPageGeomPtr>>> m_pending;
    QHash<int, quint64> m_tickets; // the build each pending page waits for
    quint64 m_lastTicket = 0;
    KeyedMemo<int, std::optional<ReflowSurahPages>> m_ranges;
    KeyedMemo<int, QList<ReflowItem>> m_surahs;
    QHash<int, QList<ReflowItem>> m_finished;
    CoLifetime m_life;
};

// The shared source, made on first use from the registry's word and geometry repositories.
ReflowSource& reflowSource();
// Replaces the shared source (null: made again from the registry on next use).
void installReflowSourceForTesting(std::unique_ptr<ReflowSource> source);

// The ayah-end markers of the page: 6 values each (surah, ayah, left, top, right, bottom of the
// marker polygon, in page fractions), ayahs and regions in the given order.
QList<double> reflowMarkers(int page, const QList<LibyanAyahRegion>& ayahs);

// The build request of a page: its owner table, its words' keys, each cut listed once (at its
// first word's first mention) and the markers of the ayahs on it.
ReflowPageRequest reflowPageRequest(int page, const MushafPageWords& words, QByteArray svg,
                                    const QList<LibyanAyahRegion>& ayahs);

} // namespace sq
