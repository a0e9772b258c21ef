#pragma once

// The surahs a reflow view holds: each surah's items and rows (laid out again, in the order
// the surahs were first stored, when the zoom changes), which are only a part of their surah,
// which are being loaded, and one shared whole load per surah. Opening at a page takes the
// page's first word, the part of its surah around it when the surah is new or partial, and
// then the whole surah; each open supersedes the one before. Every continuation stops when
// the owner is gone or (an open) a later open began. Nothing is evicted. UI thread only.

#include "core/async/co_future.h"
#include "features/quran/reflow/reflow_source.h"
#include "features/quran/reflow/view/reflow_arrangement.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include <functional>
#include <memory>

namespace sq {

template <class T>
class SharedResult;

// How the loads reach their material and lay it out; the shared source and layoutReflow by
// default.
struct ReflowLoadPorts
{
    std::function<QFuture<ReflowPageGeomPtr>(int page)> page;
    std::function<QFuture<ReflowPart>(int surah, int page, ReflowTarget target)> part;
    std::function<QFuture<QList<ReflowItem>>(int surah)> surah;
    // The rows of a sequence at a zoom (layoutReflow by default).
    std::function<QList<ReflowRow>(const QList<ReflowItem>& items, double zoom)> layout;

    static ReflowLoadPorts ofSharedSource();
    static ReflowLoadPorts of(ReflowSource& source);
};

// What an open found: the surah to centre, the split item (none for a whole surah) and the
// page's first word.
struct ReflowOpening
{
    int surah = 0;
    std::optional<ReflowSplit> split;
    MushafWordKey key;
    int page = 0;
    // The word is the surah's first: the view shows the surah from its top.
    bool fromTop() const { return key.ayah == 1 && key.word == 1; }
};

class ReflowSurahLoads : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFirstSurah = 1;
    static constexpr int kLastSurah = 114;

    explicit ReflowSurahLoads(ReflowLoadPorts ports, QObject* parent = nullptr);
    ~ReflowSurahLoads() override;

    const ReflowRowsBySurah& rows() const { return m_rows; }
    bool hasItems(int surah) const { return m_items.contains(surah); }
    bool hasRows(int surah) const;
    bool isPartial(int surah) const { return m_partial.contains(surah); }
    bool isLoading(int surah) const { return m_loading.contains(surah); }
    bool anyLoading() const { return !m_loading.isEmpty() || !m_whole.isEmpty(); }
    int generation() const { return m_generation; }
    // The split item the last partial open gave.
    const std::optional<ReflowSplit>& split() const { return m_split; }

    // The zoom rows are laid out for; a change lays out every loaded surah again.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Opens at the page: `opened` when its surah has rows, then `spliced` once the whole of a
    // partial surah is in. A page without a word opens nothing.
    CoFuture<void> open(int page);
    // The surah's items: the whole load of a partial one, a load of one not held (1..114 only);
    // fails as its load fails.
    QFuture<void> ensure(int surah);
    // One shared load of the whole surah; `spliced` when it replaced a part.
    QFuture<void> loadWhole(int surah);

signals:
    void opened(const sq::ReflowOpening& opening);
    // A partial surah became whole (its rows were laid out again).
    void spliced(int surah);
    // A surah's rows were laid out for the first time by ensure().
    void loaded(int surah);

private:
    CoFuture<void> ensureSteps(int surah);
    CoFuture<bool> wholeSteps(int surah);
    void store(int surah, QList<ReflowItem> items);
    void layOut(int surah);

    ReflowLoadPorts m_ports;
    QHash<int, QList<ReflowItem>> m_items;
    ReflowRowsBySurah m_rows;
    QList<int> m_order; // first stored first
    QSet<int> m_partial;
    QSet<int> m_loading;
    QHash<int, std::shared_ptr<SharedResult<bool>>> m_whole;
    std::optional<ReflowSplit> m_split;
    int m_generation = 0;
    double m_zoom = 1.6;
    quint64 m_lastLayout = 0;
    CoLifetime m_life;
};

} // namespace sq
