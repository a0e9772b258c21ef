/*
 * Keeps the stored reading plans in step with what was read, marked, restarted, moved or renamed,
 * and converts plans of the first schema into wards. Changes go through serially, which runs them
 * one after another, so a turn can read rows, compute and write without another turn in between.
 * Turns that alter progress get the page spans of the wards from spansOf and hand the new done set
 * to save, which also decides whether the plan is finished. The mushaf and the spans are cached in
 * the service, and the waits inside turns are tied to m_life.
 */
#include "features/khatma/khatma_plan_service.h"

#include "core/app_services/khatma_reminder_hook.h"
#include "core/app_services/widget_service.h"
#include "core/async/on_ui_thread.h"
#include "core/async/shared_result.h"
#include "core/database/database_error.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "packages/khatma_plan/khatma_plan_error.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The single pointer behind instance and installForTesting. The first call of instance fills it,
// and installing a null service empties it so that the next call creates one again.
KhatmaPlanService*& serviceSlot()
{
    static KhatmaPlanService* service = nullptr;
    return service;
}

const QString& logTag()
{
    static const QString tag = QString::fromLatin1(KhatmaPlanService::kLogTag);
    return tag;
}

// What went wrong, without the plans' texts.
QString errorKind(const std::exception_ptr& error)
{
    // Known kinds are told apart by type. Anything else passes through the empty handler and is
    // named by failureKind.
    try {
        std::rethrow_exception(error);
    } catch (const FutureCanceled&) {
        return u"cancelled"_s;
    } catch (const KhatmaRowError&) {
        return u"row error"_s;
    } catch (const KhatmaPlanError&) {
        return u"plan error"_s;
    } catch (...) {
    }
    return failureKind(error);
}

CoFuture<KhatmaPlanService::Mushaf> loadRegisteredMushaf()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    QuranRepository& quran = registry.find<QuranRepository>();
    LibyanMushafGeometryRepository& geometry = registry.find<LibyanMushafGeometryRepository>();
    ThumunRepository& thumuns = registry.find<ThumunRepository>();
    const QList<VerseModel> verses = co_await onUiThread(quran.getAllVerses());
    const QList<SurahModel> surahs = co_await onUiThread(quran.getAllSurahs());
    const QList<LibyanAyahRegion> regions = co_await onUiThread(geometry.listAyahsInOrder());
    // The thumun table is initialised before all() is read in the next statement.
    co_await onUiThread(thumuns.init());
    co_return KhatmaMushaf::build(verses, surahs, regions, thumuns.all());
}

// Spans follow from the edition, the ward starts and the scope's end, so these form the key rather
// than the plan's id. Progress changes leave an entry valid, and plans with the same cut share it.
// The separator keeps neighbouring fields from running together.
QString spanKey(const KhatmaModel& plan)
{
    return plan.mushafId.value_or(QString()) + u'\x1f' + plan.wardStarts.value_or(QString()) + u'\x1f'
         + plan.scopeTo.value_or(QString());
}

std::optional<QList<KhatmaWardPages>> spansIn(const KhatmaMushaf& mushaf, const KhatmaWards& wards)
{
    QList<KhatmaWardPages> spans;
    spans.reserve(wards.count());
    for (int i = 0; i < wards.count(); ++i) {
        // One ward that the index cannot place makes the whole result none, because callers look
        // spans up by ward number and a gap would shift them.
        const std::optional<std::pair<int, int>> range = wards.rangeIn(mushaf.index(), i);
        if (!range)
            return std::nullopt;
        spans.append({mushaf.startPage(range->first), mushaf.endPage(range->second)});
    }
    return spans;
}

// The unit and amount of a plan of the first schema, from its thumuns a day.
std::pair<KhatmaUnit, int> legacyUnit(const KhatmaModel& plan)
{
    // Picks the largest unit that divides the daily thumuns evenly: 32 become 2 juz, 24 become 3
    // hizb, 6 become 3 rub and 5 stay 5 thumuns. Without a daily amount the plan is cut by days,
    // 30 when it has no duration either.
    const int t = plan.dailyThumuns;
    if (t < 1)
        return {KhatmaUnit::Days, plan.durationDays > 0 ? plan.durationDays : 30};
    if (t % 16 == 0)
        return {KhatmaUnit::Juz, t / 16};
    if (t % 8 == 0)
        return {KhatmaUnit::Hizb, t / 8};
    if (t % 2 == 0)
        return {KhatmaUnit::Rub, t / 2};
    return {KhatmaUnit::Thumn, t};
}

} // namespace

// Counts from the expected page through the last page, both included: expected 41 with last page
// 50 leaves 10. An expected page past the end gives 0.
int khatmaPagesLeft(const QList<KhatmaWardPages>& spans, const KhatmaDoneSet& done, int readThrough)
{
    const std::optional<int> expected = khatmaExpectedPage(spans, done, readThrough);
    if (!expected || spans.isEmpty())
        return 0;
    return std::max(0, spans.last().last - *expected + 1);
}

KhatmaPlanService::KhatmaPlanService()
    : KhatmaPlanService(Ports{})
{
}

// Ports left empty fall back on the shared repository and the registered tables. The tail begins
// as a finished future, so the first change has nothing to wait for.
KhatmaPlanService::KhatmaPlanService(Ports ports, QObject* parent)
    : QObject(parent)
    , m_repository(ports.repository ? ports.repository : &KhatmaRepository::shared())
    , m_loadMushaf(ports.loadMushaf ? std::move(ports.loadMushaf)
                                    : std::function<QFuture<Mushaf>()>([] { return loadRegisteredMushaf().future(); }))
    , m_tail(doneFuture())
{
}

// Ends the token that awaitWhile holds before the members are destroyed.
KhatmaPlanService::~KhatmaPlanService()
{
    m_life.end();
}

KhatmaPlanService& KhatmaPlanService::instance()
{
    KhatmaPlanService*& slot = serviceSlot();
    if (!slot)
        slot = new KhatmaPlanService;
    return *slot;
}

// Takes ownership of the service and deletes the one before it, so references from earlier
// instance calls must no longer be used.
void KhatmaPlanService::installForTesting(std::unique_ptr<KhatmaPlanService> service)
{
    KhatmaPlanService*& slot = serviceSlot();
    delete slot;
    slot = service.release();
}

template <class T>
auto KhatmaPlanService::ui(QFuture<T> future)
{
    return awaitWhile(m_life, onUiThread(std::move(future)));
}

QString KhatmaPlanService::todayText() const
{
    return khatmaDateText(m_repository->today());
}

QFuture<KhatmaPlanService::Mushaf> KhatmaPlanService::mushaf()
{
    // A finished load is forgotten when it failed or brought no ayahs, so the next call tries
    // again. A load still running is shared, and a good one is kept.
    const bool forget = m_mushaf && m_mushaf->isFinished()
                     && (m_mushaf->hasFailed() || !m_mushaf->value() || !*m_mushaf->value() || (*m_mushaf->value())->isEmpty());
    if (!m_mushaf || forget) {
        QFuture<Mushaf> load;
        // A loader that throws at once is turned into a failed future, so callers meet failures in
        // one form.
        try {
            load = m_loadMushaf();
        } catch (...) {
            load = QtFuture::makeExceptionalFuture<Mushaf>(std::current_exception());
        }
        m_mushaf = SharedResult<Mushaf>::follow(load);
    }
    return m_mushaf->future();
}

// A plan that names no edition counts as belonging to this one.
bool KhatmaPlanService::readsHere(const KhatmaModel& plan)
{
    return !plan.mushafId || *plan.mushafId == QLatin1StringView(KhatmaRepository::kMushafId);
}

// The plan is taken by value because the coroutine still uses it after the wait, when the caller's
// object may be gone. None means that page numbers do not apply, and callers then work with ward
// marks alone.
CoFuture<std::optional<KhatmaPlanService::Spans>> KhatmaPlanService::spansOf(KhatmaModel plan)
{
    if (!plan.isScoped() || !readsHere(plan))
        co_return std::optional<Spans>();
    const QString key = spanKey(plan);
    if (const auto cached = m_spans.constFind(key); cached != m_spans.cend())
        co_return std::optional<Spans>(*cached);
    const Mushaf model = co_await ui(mushaf());
    if (!model)
        co_return std::optional<Spans>();
    std::optional<Spans> spans = spansIn(*model, *plan.wards());
    // Only a full set of spans is cached, so a plan that could not be placed is tried again next
    // time.
    if (spans)
        m_spans.insert(key, *spans);
    co_return spans;
}

QFuture<std::optional<KhatmaPlanService::Spans>> KhatmaPlanService::wardPages(const KhatmaModel& plan)
{
    return spansOf(plan).future();
}

QFuture<QString> KhatmaPlanService::wardLabel(const KhatmaModel& plan, int ward)
{
    if (!plan.isScoped() || ward < 0 || ward >= plan.wardCount())
        return QtFuture::makeReadyFuture(QString());
    const KhatmaWards wards = *plan.wards();
    // The wards are captured as a copy, since the plan may not outlive the load. With this as
    // context, the continuation runs on the service's thread and is dropped if the service is
    // destroyed first.
    return mushaf().then(this, [wards, ward](Mushaf model) {
        if (!model)
            return QString();
        const std::optional<std::pair<int, int>> range = wards.rangeIn(model->index(), ward);
        if (!range)
            return QString();
        return model->rangeLabel(model->index()[range->first], model->index()[range->second]);
    });
}

std::optional<KhatmaAyah> KhatmaPlanService::wardStart(const KhatmaModel& plan, int ward)
{
    if (!plan.isScoped() || ward < 0 || ward >= plan.wardCount())
        return std::nullopt;
    return plan.wards()->starts().at(ward);
}

// Bounds that are absent or unreadable stand for the whole Quran, and so does a mushaf that is not
// there.
QFuture<QString> KhatmaPlanService::scopeLabel(const KhatmaModel& plan)
{
    const std::optional<KhatmaAyah> from = KhatmaAyah::parse(plan.scopeFrom.value_or(QString()));
    const std::optional<KhatmaAyah> to = KhatmaAyah::parse(plan.scopeTo.value_or(QString()));
    if (!from || !to)
        return QtFuture::makeReadyFuture(u"القرآن كاملًا"_s);
    return mushaf().then(this, [from = *from, to = *to](Mushaf model) {
        return model ? model->describe(from, to) : u"القرآن كاملًا"_s;
    });
}

QString KhatmaPlanService::pagesLabel(const KhatmaWardPages& span)
{
    if (span.first == span.last)
        return formatNumerals(u"ص "_s + QString::number(span.first));
    return formatNumerals(u"ص "_s + QString::number(span.first) + u" إلى "_s + QString::number(span.last));
}

// Builds a chain: a change waits on the tail it finds and leaves its own promise as the new tail.
// With A running, B waits on A and C on B. The tail is swapped before runTurn starts and without a
// lock, so calls must come from one thread.
QFuture<void> KhatmaPlanService::serially(std::function<QFuture<void>()> change)
{
    QFuture<void> previous = m_tail;
    auto turn = std::make_shared<QPromise<void>>();
    turn->start();
    m_tail = turn->future();
    return runTurn(previous, turn, std::move(change)).future();
}

CoFuture<void> KhatmaPlanService::runTurn(QFuture<void> previous, std::shared_ptr<QPromise<void>> turn,
                                          std::function<QFuture<void>()> change)
{
    // The next change may start however this one ends, even when its frame is dropped.
    struct TurnDone
    {
        std::shared_ptr<QPromise<void>> turn;
        ~TurnDone() { turn->finish(); }
    } done{std::move(turn)};
    try {
        // The earlier turn is only a signal here. Its own error went to its own caller and must
        // not stop this change.
        co_await awaitWhile(m_life, std::move(previous));
    } catch (...) {
    }
    // The change is called only now, not when it was queued, so what it reads includes the writes
    // of earlier turns. Its failure reaches the caller through the returned future.
    co_await awaitWhile(m_life, change());
}

QFuture<void> KhatmaPlanService::creditPages(const QList<int>& pages, bool dwell)
{
    if (pages.isEmpty())
        return doneFuture();
    // The upgrade is queued ahead of the credit, so plans of the first schema already have wards
    // when creditTurn reads them. Without that, spansOf would give none and they would be skipped.
    upgradeLegacy();
    return serially([this, pages, dwell] { return creditTurn(pages, dwell).future(); });
}

CoFuture<void> KhatmaPlanService::creditTurn(QList<int> pages, bool dwell)
{
    // Failures end in the log and not with the caller, unlike in the turns for marks and
    // positions.
    try {
        const QList<KhatmaModel> plans = co_await ui(m_repository->getActiveKhatmas());
        const QString today = todayText();
        bool saved = false;
        for (const KhatmaModel& plan : plans) {
            const std::optional<Spans> spans = co_await awaitWhile(m_life, spansOf(plan).future());
            if (!spans)
                continue;
            KhatmaDoneSet done = plan.done();
            QList<int> eligible = pages;
            if (dwell) {
                // Pages are filtered anew for each plan, because the done wards and the
                // read-through page that decide it differ between plans.
                eligible.removeIf([&](int page) { return !khatmaDwellMayCredit(done, page, plan.readThrough, *spans); });
                if (eligible.isEmpty())
                    continue;
            }
            const KhatmaCredit credit = creditKhatmaPages(done, eligible, plan.readThrough, *spans);
            // A plan that gains no page keeps its row and its day record untouched.
            if (credit.creditedPages == 0)
                continue;
            co_await ui(m_repository->recordDay(plan.id, today, int(credit.newlyDone.size()), credit.creditedPages));
            co_await ui(save(plan, spans, done, credit.readThrough));
            saved = true;
        }
        // The neighbours are told once, after all plans, and not at all when nothing was saved.
        if (saved)
            co_await awaitWhile(m_life, afterChange().future());
    } catch (...) {
        debugLog(logTag(), u"credit failed: "_s + errorKind(std::current_exception()));
    }
}

QFuture<void> KhatmaPlanService::markWard(const KhatmaModel& plan, int ward, bool done)
{
    // Only the id enters the queue. The turn fetches the row itself, because the caller's copy may
    // be out of date by the time it runs.
    return serially([this, id = plan.id, ward, done] { return markTurn(id, ward, done).future(); });
}

CoFuture<void> KhatmaPlanService::markTurn(qint64 id, int ward, bool done)
{
    const std::optional<KhatmaModel> found = co_await ui(m_repository->getKhatma(id));
    if (!found)
        co_return;
    const KhatmaModel plan = *found;
    const std::optional<Spans> spans = co_await awaitWhile(m_life, spansOf(plan).future());
    KhatmaDoneSet set = plan.done();
    // A ward already in the wanted state changes nothing. Otherwise a repeated tap would count it
    // twice in the day's record.
    if (ward < 0 || ward >= plan.wardCount() || set[ward] == done)
        co_return;
    const QString today = todayText();
    int readThrough = plan.readThrough;
    if (done) {
        if (spans)
            readThrough = markKhatmaWard(set, ward, readThrough, *spans);
        else
            set.set(ward);
        co_await ui(m_repository->recordDay(plan.id, today, 1, 0));
    } else {
        set.set(ward, false);
        // Unmarking pulls the read-through page back to just before the ward: for a ward on pages
        // 21 to 30, a value of 35 becomes 20 and a value of 12 stays.
        if (spans && ward < spans->size())
            readThrough = std::min(readThrough, spans->at(ward).first - 1);
        co_await ui(m_repository->unrecordDayWard(plan.id, today));
    }
    co_await ui(save(plan, spans, set, std::max(readThrough, 0)));
    co_await awaitWhile(m_life, afterChange().future());
}

QFuture<void> KhatmaPlanService::setPosition(const KhatmaModel& plan, int n)
{
    return serially([this, id = plan.id, n] { return positionTurn(id, n).future(); });
}

CoFuture<void> KhatmaPlanService::positionTurn(qint64 id, int n)
{
    const std::optional<KhatmaModel> found = co_await ui(m_repository->getKhatma(id));
    if (!found)
        co_return;
    const KhatmaModel plan = *found;
    const std::optional<Spans> spans = co_await awaitWhile(m_life, spansOf(plan).future());
    // Starts from an empty set, so earlier marks are replaced: n = 3 marks wards 0 to 2, and
    // reading goes on from the first page of ward 3. The day's record is left alone, as this sets
    // a place and does not report reading.
    KhatmaDoneSet set(plan.wardCount());
    for (int i = 0; i < std::min(n, plan.wardCount()); ++i)
        set.set(i);
    int readThrough = plan.readThrough;
    if (spans && n >= 0 && n < spans->size())
        readThrough = std::max(0, spans->at(n).first - 1);
    co_await ui(save(plan, spans, set, readThrough));
    co_await awaitWhile(m_life, afterChange().future());
}

QFuture<void> KhatmaPlanService::restart(const KhatmaModel& plan)
{
    return serially([this, id = plan.id] { return restartTurn(id).future(); });
}

CoFuture<void> KhatmaPlanService::restartTurn(qint64 id)
{
    const std::optional<KhatmaModel> found = co_await ui(m_repository->getKhatma(id));
    if (!found)
        co_return;
    const KhatmaModel plan = *found;
    const std::optional<Spans> spans = co_await awaitWhile(m_life, spansOf(plan).future());
    // Maps are built before the wait: gcc cannot keep an initializer list across one.
    const QVariantMap restarted{{u"start_date"_s, todayText()}, {u"is_active"_s, qint64(1)}, {u"completed_date"_s, QVariant()}};
    // The start date and the completion fields are reset here because save does not write them for
    // a set that is not complete.
    co_await ui(m_repository->updateKhatma(plan.id, restarted));
    // A plan whose first page is 50 gets 49 as read through, and save then stores 50 as the
    // current page.
    const int readThrough = spans && !spans->isEmpty() ? std::max(0, spans->first().first - 1) : 0;
    co_await ui(save(plan.copyWith(true), spans, KhatmaDoneSet(plan.wardCount()), readThrough));
    co_await awaitWhile(m_life, afterChange().future());
}

QFuture<void> KhatmaPlanService::reschedule(const KhatmaModel& plan)
{
    return serially([this, id = plan.id] { return rescheduleTurn(id).future(); });
}

CoFuture<void> KhatmaPlanService::rescheduleTurn(qint64 id)
{
    const std::optional<KhatmaModel> found = co_await ui(m_repository->getKhatma(id));
    if (!found)
        co_return;
    // Moves the start back by the wards done, so that the next ward falls on today: with 4 done
    // the plan starts four days ago and ward index 4 is due now. The marks stay as they are.
    const QString start = khatmaDateText(khatmaAddDays(m_repository->today(), -found->wardsDone()));
    const QVariantMap moved{{u"start_date"_s, start}};
    co_await ui(m_repository->updateKhatma(id, moved));
    co_await awaitWhile(m_life, afterChange().future());
}

QFuture<void> KhatmaPlanService::rename(const KhatmaModel& plan, const QString& title)
{
    return serially([this, id = plan.id, title] { return renameTurn(id, title).future(); });
}

CoFuture<void> KhatmaPlanService::renameTurn(qint64 id, QString title)
{
    const QVariantMap renamed{{u"title"_s, title}};
    co_await ui(m_repository->updateKhatma(id, renamed));
    co_await awaitWhile(m_life, afterChange().future());
}

QFuture<void> KhatmaPlanService::upgradeLegacy()
{
    // Callers share an upgrade that is still running. A finished one is run again, whether it
    // failed or not, which also picks up rows added since.
    if (!m_upgrade || m_upgrade->isFinished()) {
        QFuture<void> run = serially([this] { return upgradeTurn().future(); });
        m_upgrade = SharedResult<bool>::follow(run.then([] { return true; }));
    }
    return m_upgrade->future().then([](bool) {});
}

CoFuture<void> KhatmaPlanService::upgradeTurn()
{
    const QList<KhatmaModel> plans = co_await ui(m_repository->getAllKhatmas());
    QList<KhatmaModel> legacy;
    for (const KhatmaModel& plan : plans) {
        if (!plan.isScoped() && readsHere(plan))
            legacy.append(plan);
    }
    if (legacy.isEmpty())
        co_return;
    const Mushaf model = co_await ui(mushaf());
    // Without ayahs there is nothing to cut, so the rows stay in the first schema until a later
    // run.
    if (!model || model->isEmpty())
        co_return;
    const KhatmaAyahIndex& index = model->index();
    const int last = index.size() - 1;
    const QString edition = QString::fromLatin1(KhatmaRepository::kMushafId);
    for (const KhatmaModel& plan : legacy) {
        const auto [unit, amount] = legacyUnit(plan);
        QList<KhatmaAyah> starts;
        // A plan of the first schema is cut over the whole index, from position 0 to the last
        // ayah.
        for (const int position : planWards(index, 0, last, amount, unit))
            starts.append(index[position]);
        const KhatmaWards wards(starts, index[last]);
        // The old current page is still being read, so the page before it is the last one
        // finished: 21 gives 20, and 1 or less gives 0.
        const int readThrough = plan.currentPage < 2 ? 0 : plan.currentPage - 1;
        // spansOf accepts only plans with wards, so the new cut is first laid over a copy of the
        // row. The stored row changes only in the update below.
        QVariantMap cut = plan.toMap();
        cut.insert(u"schema"_s, qint64(2));
        cut.insert(u"ward_starts"_s, wards.encodeStarts());
        cut.insert(u"scope_from"_s, starts.first().text());
        cut.insert(u"scope_to"_s, index[last].text());
        cut.insert(u"mushaf_id"_s, edition);
        const std::optional<Spans> spans =
            co_await awaitWhile(m_life, spansOf(KhatmaModel::fromMap(cut)).future());
        KhatmaDoneSet done(wards.count());
        // An inactive plan is taken as finished, with all its wards done.
        if (!plan.isActive) {
            for (int i = 0; i < wards.count(); ++i)
                done.set(i);
        } else if (spans) {
            // Counting stops at the first ward that is not fully read: with 20 pages read, wards
            // ending on 10, 20 and 30 give two done.
            for (int i = 0; i < spans->size() && spans->at(i).last <= readThrough; ++i)
                done.set(i);
        }
        // The current page and the active flag are absent here and keep their stored values.
        const QVariantMap converted{{u"schema"_s, qint64(2)},
                      {u"scope_kind"_s, khatmaScopeKindKey(KhatmaScopeKind::Quran)},
                      {u"scope_from"_s, starts.first().text()},
                      {u"scope_to"_s, index[last].text()},
                      {u"unit"_s, khatmaUnitKey(unit)},
                      {u"amount"_s, qint64(amount)},
                      {u"snap"_s, khatmaSnapKey(KhatmaSnap::None)},
                      {u"ward_starts"_s, wards.encodeStarts()},
                      {u"done_wards"_s, done.encode()},
                      {u"read_through"_s, qint64(readThrough)},
                      {u"mushaf_id"_s, edition},
                      {u"duration_days"_s, qint64(wards.count())},
                      {u"pages_left"_s, spans ? QVariant(qint64(khatmaPagesLeft(*spans, done, readThrough))) : QVariant()}};
        co_await ui(m_repository->updateKhatma(plan.id, converted));
    }
    // Only the revision is raised after a conversion; the reminder hook and the widgets are not
    // run.
    m_repository->raiseRevision();
}

// Writes progress in one update with three outcomes: a new cycle, a completed plan, or plain
// progress. Completion is judged from the done set, not from the pages.
QFuture<void> KhatmaPlanService::save(const KhatmaModel& plan, const std::optional<Spans>& spans,
                                      const KhatmaDoneSet& done, int readThrough)
{
    QVariantMap values;
    if (done.isComplete() && plan.isActive) {
        // A continuous plan starts over with an empty set and the next cycle number. It begins
        // tomorrow, since today's reading belonged to the cycle just finished.
        if (plan.isContinuous) {
            const int begin = spans && !spans->isEmpty() ? std::max(0, spans->first().first - 1) : 0;
            const KhatmaDoneSet fresh(done.size());
            values = {{u"done_wards"_s, fresh.encode()},
                      {u"read_through"_s, qint64(begin)},
                      {u"current_page"_s, qint64(begin + 1)},
                      {u"cycle"_s, qint64(plan.cycle + 1)},
                      {u"start_date"_s, khatmaDateText(khatmaAddDays(m_repository->today(), 1))},
                      {u"pages_left"_s, spans ? QVariant(qint64(khatmaPagesLeft(*spans, fresh, begin))) : QVariant()}};
        } else {
            values = {{u"done_wards"_s, done.encode()},
                      {u"read_through"_s, qint64(readThrough)},
                      {u"current_page"_s, qint64(readThrough + 1)},
                      {u"is_active"_s, qint64(0)},
                      {u"completed_date"_s, todayText()},
                      {u"pages_left"_s, qint64(0)}};
        }
    } else {
        // A full set on an inactive plan also comes here, so its completion date is not written
        // again.
        values = {{u"done_wards"_s, done.encode()},
                  {u"read_through"_s, qint64(readThrough)},
                  {u"current_page"_s, qint64(readThrough + 1)}};
        // Without spans the pages left cannot be worked out, and the stored value is kept.
        if (spans)
            values.insert(u"pages_left"_s, qint64(khatmaPagesLeft(*spans, done, readThrough)));
    }
    return m_repository->updateKhatma(plan.id, values);
}

CoFuture<void> KhatmaPlanService::afterChange()
{
    // Raised before the waits and outside the try, so listeners hear of the change even when the
    // reminder hook fails.
    m_repository->raiseRevision();
    // The change is kept whatever its neighbours answer.
    try {
        co_await ui(KhatmaReminderHook::runIfSet());
        co_await ui(WidgetService::pushDisplayPrefs());
    } catch (...) {
        debugLog(logTag(), u"after a change: "_s + errorKind(std::current_exception()));
    }
}

} // namespace sq
