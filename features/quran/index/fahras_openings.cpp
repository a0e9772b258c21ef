/*
 * Fetches the opening verses of thumuns before the index rows need them and remembers the answers.
 * FahrasOpenings is the one shared store: it starts a single lookup per thumun id, records the
 * verse and signals its arrival. The warm functions fill it one row after another, for the whole
 * table or around an anchor, while OpeningsAhead notes which rows are being built and, after the
 * frame, requests those that scrolling will reach next. Requests do not check that the source is
 * available, so the warm functions and the read after a frame do it first.
 */
#include "features/quran/index/fahras_openings.h"

#include "features/quran/controller/quran_controller.h"
#include "features/quran/printed/printed_ayah_source.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "data/quran/quran_repository.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>

namespace sq {

namespace {

// The registered text repository and the process-wide printed-ayah source.
class RegistryFahrasOpeningSource final : public FahrasOpeningSource
{
public:
    // The repository calls below look the service up without checking for it, so this has to be
    // asked before them.
    bool available() const override { return ServiceRegistry::global().isRegistered<QuranRepository>(); }
    QFuture<OptionalVerse> resolveOpeningVerse(const ThumunModel& thumn) override
    {
        return ServiceRegistry::global().find<QuranRepository>().resolveThumnOpeningVerse(thumn);
    }
    QFuture<void> primeOpenings(const QList<ThumunModel>& thumuns) override
    {
        return ServiceRegistry::global().find<QuranRepository>().primeThumnOpenings(thumuns);
    }
    QFuture<void> loadPrinted(int surah, int ayah) override
    {
        return PrintedAyahSource::load(surah, ayah, /*urgent=*/false).then([](const PrintedAyahWordsPtr&) {});
    }
    void prefetchPrinted(const QList<std::pair<int, int>>& ayahs) override { PrintedAyahSource::prefetch(ayahs); }
};

bool fahrasControllerRegistered()
{
    return ServiceRegistry::global().isRegistered<QuranController>();
}

// The controller can be destroyed while this coroutine is suspended. The QPointer then turns null,
// which is why it is tested again after an await before the next use.
CoFuture<void> warmEveryOpening(QPointer<QuranController> controller)
{
    FahrasOpenings& openings = FahrasOpenings::instance();
    try {
        co_await onUiThread(openings.source().primeOpenings(controller->allThumuns()));
    } catch (...) {
        // The repository swallows its own failures; a source that throws only loses the batch.
    }
    if (!controller)
        co_return;
    // Holding a list of its own keeps the loop's range alive if the controller goes away during an
    // await.
    const QList<ThumunModel> all = controller->allThumuns();
    for (const ThumunModel& thumn : all) {
        // Gone, or the application is closing: the rest stays cold.
        if (!controller || !QCoreApplication::instance())
            co_return;
        try {
            co_await onUiThread(openings.request(thumn));
            if (!controller)
                co_return;
            co_await onUiThread(controller->resolveThumnDisplayTitle(thumn));
            if (!controller)
                co_return;
            co_await onUiThread(controller->resolveThumnOpeningLocation(thumn));
        } catch (...) {
            // One thumun's failure leaves the rest to warm.
        }
    }
}

// The rows are taken by value because the coroutine outlives the caller's local list once it
// suspends.
CoFuture<void> warmRowsInTurn(QList<ThumunModel> rows)
{
    FahrasOpenings& openings = FahrasOpenings::instance();
    for (const ThumunModel& row : rows) {
        if (!QCoreApplication::instance())
            co_return;
        try {
            // The verse has to come first, as it tells which printed ayah to load. A row without a
            // verse loads nothing.
            const OptionalVerse verse = co_await onUiThread(openings.request(row));
            if (verse)
                co_await onUiThread(openings.source().loadPrinted(verse->surahNum, verse->ayahNum));
        } catch (...) {
            // The next row still warms.
        }
    }
}

} // namespace

FahrasOpenings& FahrasOpenings::instance()
{
    // Allocated once and never deleted, so no destructor runs for it during shutdown.
    static FahrasOpenings* openings = new FahrasOpenings;
    return *openings;
}

FahrasOpenings::FahrasOpenings()
    : m_source(std::make_shared<RegistryFahrasOpeningSource>())
    , m_memo([this](const int& id) {
        // The memo passes only an id, so the thumun itself is read back from what request()
        // stored.
        const ThumunModel thumn = m_asked.value(id);
        // Passing this as context runs the continuation on this object's thread, which is where
        // the settled map is changed. If the lookup fails the continuation is skipped: nothing is
        // recorded or signalled, and the failure reaches the caller's future.
        return m_source->resolveOpeningVerse(thumn).then(this, [this, id](const OptionalVerse& verse) {
            // Recorded before the signal, so a slot that calls settled() for this id finds the
            // verse.
            m_settled.insert(id, verse);
            emit settledChanged(id);
            return verse;
        });
    })
{
}

QFuture<OptionalVerse> FahrasOpenings::request(const ThumunModel& thumn)
{
    // The thumun must be stored before get(), which may start the lookup that reads it. Once a
    // lookup has started, a later thumun with the same id does not replace the first.
    if (!m_memo.isStarted(thumn.id))
        m_asked.insert(thumn.id, thumn);
    return m_memo.get(thumn.id);
}

QFuture<OptionalVerse> FahrasOpenings::requestQuietly(const ThumunModel& thumn)
{
    // A failure becomes an empty verse for this caller only; settled() still reports the id as
    // unanswered.
    return request(thumn).onFailed([] { return OptionalVerse(); });
}

std::optional<OptionalVerse> FahrasOpenings::settled(int thumnId) const
{
    // The two levels differ: no outer value means no answer has arrived, while an outer value
    // holding an empty verse means the lookup finished without one.
    const auto it = m_settled.constFind(thumnId);
    if (it == m_settled.constEnd())
        return std::nullopt;
    return *it;
}

void FahrasOpenings::setSourceForTesting(std::shared_ptr<FahrasOpeningSource> source)
{
    m_source = source ? std::move(source) : std::make_shared<RegistryFahrasOpeningSource>();
    // Answers from the previous source must not be served for the new one.
    resetForTesting();
}

void FahrasOpenings::resetForTesting()
{
    m_memo.resetAll();
    m_asked.clear();
    m_settled.clear();
}

QFuture<void> warmFahrasOpenings()
{
    if (!fahrasControllerRegistered())
        return QtFuture::makeReadyFuture();
    return warmFahrasOpenings(&ServiceRegistry::global().find<QuranController>());
}

QFuture<void> warmFahrasOpenings(QuranController* controller)
{
    if (!controller || !FahrasOpenings::instance().source().available())
        return QtFuture::makeReadyFuture();
    return warmEveryOpening(controller).future();
}

QList<ThumunModel> openingsNearRows(const QList<QList<ThumunModel>>& lists, int anchorThumnId)
{
    QList<ThumunModel> rows;
    QSet<int> seen;
    for (const QList<ThumunModel>& list : lists) {
        if (list.isEmpty())
            continue;
        qsizetype anchor = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Keeps the last row whose id does not pass the anchor, which relies on ids rising
            // within a list. If every id is greater, the first row serves.
            if (list[i].id <= anchorThumnId)
                anchor = i;
        }
        // Takes up to two rows before the anchor and eight after it. With ids 1, 2, 3 and so on
        // and anchor 20, the index is 19 and rows 17 to 27 are taken, which are ids 18 to 28.
        const qsizetype from = std::max<qsizetype>(0, anchor - 2);
        const qsizetype to = std::min<qsizetype>(list.size(), anchor + 9);
        for (qsizetype i = from; i < to; ++i) {
            // The lists overlap, since a thumun that opens a hizb is also in the full table; each
            // id is kept where it first appears.
            if (seen.contains(list[i].id))
                continue;
            seen.insert(list[i].id);
            rows.append(list[i]);
        }
    }
    return rows;
}

QFuture<void> warmOpeningsNear(QuranController* controller, int anchorThumnId)
{
    if (!controller || !FahrasOpenings::instance().source().available())
        return QtFuture::makeReadyFuture();
    // The order of the lists is the order of warming, so the anchor's neighbours in the full table
    // come first.
    const QList<ThumunModel> rows = openingsNearRows(
        {controller->allThumuns(), controller->firstThumnPerHizb(), controller->firstThumnPerJuz(),
         controller->firstThumnPerNaqza()},
        anchorThumnId);
    return warmRowsInTurn(rows).future();
}

// Shared with the callback waiting on the scheduler, so a read still has its state if the
// OpeningsAhead object is gone by then.
struct OpeningsAhead::State
{
    QPointer<QuranController> controller;
    FrameScheduler* scheduler = nullptr;
    RowsProvider rows;
    std::optional<int> lastIndex;
    int direction = 1;
    bool readScheduled = false;

    void read();
};

OpeningsAhead::OpeningsAhead(QuranController* controller, FrameScheduler& scheduler)
    : m_state(std::make_shared<State>())
{
    m_state->controller = controller;
    m_state->scheduler = &scheduler;
}

void OpeningsAhead::built(RowsProvider rows, int index)
{
    State& s = *m_state;
    s.rows = std::move(rows);
    // Building the same index again keeps the direction. Index 7 followed by 5 gives -1.
    if (s.lastIndex && *s.lastIndex != index)
        s.direction = *s.lastIndex < index ? 1 : -1;
    s.lastIndex = index;
    // Many rows may be built in one frame; they share one read, which uses the last index and
    // provider given.
    if (s.readScheduled)
        return;
    s.readScheduled = true;
    s.scheduler->runAfterFrame(nullptr, [state = m_state] {
        // Cleared before the read, so a row built during it can schedule another.
        state->readScheduled = false;
        state->read();
    });
}

int OpeningsAhead::direction() const
{
    return m_state->direction;
}

bool OpeningsAhead::readScheduled() const
{
    return m_state->readScheduled;
}

QList<int> OpeningsAhead::candidates(int index, int direction, int length)
{
    QList<int> out;
    const auto add = [&](int i) {
        if (i >= 0 && i < length)
            out.append(i);
    };
    // Rows ahead come first, nearest first, then those behind. From index 5 going forward that is
    // 6, 7 and on, then 4, 3 and on; positions outside the list are dropped.
    for (int k = 1; k <= kAhead; ++k)
        add(index + direction * k);
    for (int k = 1; k <= kBehind; ++k)
        add(index - direction * k);
    return out;
}

void OpeningsAhead::State::read()
{
    if (!rows || !lastIndex)
        return;
    // The provider is called now, not when the row was built, so the list is current and the
    // candidates are bounded by its present size.
    const QList<std::optional<ThumunModel>> current = rows();
    FahrasOpenings& openings = FahrasOpenings::instance();
    if (!openings.source().available())
        return;
    QList<std::pair<int, int>> keys;
    for (int i : candidates(*lastIndex, direction, int(current.size()))) {
        if (!current[i])
            continue;
        const ThumunModel& thumn = *current[i];
        if (!openings.isRequested(thumn.id))
            openings.requestQuietly(thumn);
        if (controller) {
            // The returned futures are dropped; a failure here does not stop the read.
            controller->resolveThumnDisplayTitle(thumn);
            controller->resolveThumnOpeningLocation(thumn);
        }
        // The table's own ayah is used at once if there is one. Otherwise the verse must already
        // have settled, and a thumun still waiting adds no key this time.
        if (thumn.openingAyah) {
            keys.append({thumn.openingAyah->surah, thumn.openingAyah->ayah});
        } else if (const auto verse = openings.settled(thumn.id); verse && *verse) {
            keys.append({(*verse)->surahNum, (*verse)->ayahNum});
        }
    }
    openings.source().prefetchPrinted(keys);
}

} // namespace sq
