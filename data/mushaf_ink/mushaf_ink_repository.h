#pragma once

// The one place the application gets a page's ink map: the six most recently used maps, one
// pending build per page shared by all its callers, builds in the ink workers, and the join
// with the word data so that contour ownership agrees with the word layer.

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_workers.h"
#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QStringList>

#include <memory>
#include <utility>

namespace sq {

template <class T>
class SharedResult;
class MushafWordRepository;

// The builder's input for one page: the region table (6 numbers a record) and the keys of
// the ayahs it names. Empty when no ayah has a kept segment on the page.
struct MushafInkRuns
{
    QList<double> regions;
    QStringList ayahKeys;

    bool isEmpty() const { return ayahKeys.isEmpty(); }
};

class MushafInkRepository : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCapacity = 6;

    // Empties the cache whenever the word data's revision changes.
    explicit MushafInkRepository(MushafWordRepository& words, MushafInkWorkers& workers = MushafInkWorkers::shared());
    ~MushafInkRepository() override;

    // The page's map, or null for a page without kept regions, unreadable art or art that
    // gives no map. A cached map is answered at once; callers of a page being built share its
    // build, each with a future of its own (an urgent caller moves a queued build ahead).
    // `regions` is what the geometry lists for the page.
    QFuture<MushafInkMapPtr> mapFor(int page, const QList<LibyanAyahRegion>& regions, bool urgent = true);
    // The cached map (now the most recently used) or null.
    MushafInkMapPtr peek(int page);
    // Empties the cache; builds in progress go on.
    void evict();

    // "assets/images/mushaf_libya/pages_svgz/" + the page in at least three digits + ".svgz".
    static QString assetFor(int page);
    // The ayahs by surah and ayah; for each, its text and marker segments on the page (touch
    // areas and empty polygons left out), each as its ayah's position, marker flag and box.
    static MushafInkRuns inkRunsFor(int page, const QList<LibyanAyahRegion>& regions);

    // The cached pages, least recently used first.
    QList<int> cachedPages() const;
    bool isBuilding(int page) const { return m_pending.contains(page); }

private:
    using Promise = std::shared_ptr<QPromise<MushafInkMapPtr>>;

    void build(int page, const QList<LibyanAyahRegion>& regions, bool urgent, const Promise& promise);
    void buildFromBytes(int page, const MushafInkRuns& runs, const QByteArray& bytes, bool urgent,
                        const Promise& promise);
    void joinWords(int page, MushafInkMapPtr map, const Promise& promise);
    void store(int page, MushafInkMapPtr map);
    void finish(int page, const Promise& promise, MushafInkMapPtr map);
    void fail(int page, const Promise& promise, std::exception_ptr error);

    MushafWordRepository& m_words;
    MushafInkWorkers& m_workers;
    QList<std::pair<int, MushafInkMapPtr>> m_cache; // least recently used first
    QHash<int, std::shared_ptr<SharedResult<MushafInkMapPtr>>> m_pending;
};

} // namespace sq
