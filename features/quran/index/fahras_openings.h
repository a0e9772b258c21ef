#pragma once

// The opening verses of the thumuns, resolved ahead of the index rows that show them: one
// request per thumun id shared by every caller, the settled answers beside it, and three ways
// of filling them early (once for every thumun after start-up, around the reader's place when
// the index opens, and along the scroll direction while rows are built).

#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"

#include "core/async/memo.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace sq {

class FrameScheduler;
class QuranController;

using OptionalVerse = std::optional<VerseModel>;

// What the openings read: the text repository's opening resolution and the printed-ayah
// source. The program's reads the registered QuranRepository; tests hand in fakes.
class FahrasOpeningSource
{
public:
    virtual ~FahrasOpeningSource() = default;
    // False while no text repository is registered: the warmers then do nothing.
    virtual bool available() const = 0;
    virtual QFuture<OptionalVerse> resolveOpeningVerse(const ThumunModel& thumn) = 0;
    virtual QFuture<void> primeOpenings(const QList<ThumunModel>& thumuns) = 0;
    // Loads an ayah's printed words without urgency; the answer is not read.
    virtual QFuture<void> loadPrinted(int surah, int ayah) = 0;
    virtual void prefetchPrinted(const QList<std::pair<int, int>>& ayahs) = 0;
};

// Process-wide: the opening-verse request per thumun id and the settled verses. A failed
// lookup is forgotten (the repository forgets it too), so a later request tries again and a
// tile can still get its printed title. UI thread only.
class FahrasOpenings : public QObject
{
    Q_OBJECT

public:
    static FahrasOpenings& instance();

    // Each caller gets a future of its own; the first request for an id starts the lookup.
    QFuture<OptionalVerse> request(const ThumunModel& thumn);
    // The same, with a failure answered as none (the look-ahead's form).
    QFuture<OptionalVerse> requestQuietly(const ThumunModel& thumn);
    bool isRequested(int thumnId) const { return m_memo.isStarted(thumnId); }
    // The settled verse: absent while unsettled, an empty optional when none was found.
    std::optional<OptionalVerse> settled(int thumnId) const;

    FahrasOpeningSource& source() { return *m_source; }
    void setSourceForTesting(std::shared_ptr<FahrasOpeningSource> source);
    // Forgets every request and settled verse (tests).
    void resetForTesting();

signals:
    // A verse (or none) settled for the id.
    void settledChanged(int thumnId);

private:
    FahrasOpenings();

    std::shared_ptr<FahrasOpeningSource> m_source;
    QHash<int, ThumunModel> m_asked;
    QHash<int, OptionalVerse> m_settled;
    KeyedMemo<int, OptionalVerse> m_memo;
};

// Once after start-up: primes the repository with every thumun, then resolves each one's
// verse, title and location in turn; a failure skips to the next thumun. Does nothing unless
// the controller and the text repository are registered.
QFuture<void> warmFahrasOpenings();
QFuture<void> warmFahrasOpenings(QuranController* controller);

// The rows warmed around the anchor: in each list (all thumuns, then the first of each hizb,
// juz and naqza) the last row whose id is at most the anchor id (the first row when none
// is), two rows before it and eight after; each id once, in that order.
QList<ThumunModel> openingsNearRows(const QList<QList<ThumunModel>>& lists, int anchorThumnId);
// Warms the openings of those rows one after another: the verse, then its printed words.
QFuture<void> warmOpeningsNear(QuranController* controller, int anchorThumnId);

// The look-ahead of one open index screen: every built row reports its index; after the
// frame, one read resolves the rows ahead in the scroll direction (24) and behind it (6)
// and hands their opening ayahs to the printed-ayah look-ahead, in candidate order.
class OpeningsAhead
{
public:
    static constexpr int kAhead = 24;
    static constexpr int kBehind = 6;

    // The tab's current rows; an absent entry is a juz without a thumun.
    using RowsProvider = std::function<QList<std::optional<ThumunModel>>()>;

    explicit OpeningsAhead(QuranController* controller, FrameScheduler& scheduler);

    void built(RowsProvider rows, int index);
    int direction() const;
    bool readScheduled() const;

    // The candidate indices of a read: index + d·k for k = 1..24, then index − d·k for
    // k = 1..6, those outside 0..length−1 left out.
    static QList<int> candidates(int index, int direction, int length);

private:
    struct State;
    // Shared with a scheduled read, which runs even once the screen has closed: it only
    // fills the caches.
    std::shared_ptr<State> m_state;
};

} // namespace sq
