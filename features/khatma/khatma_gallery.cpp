/*
 * Fills an in-memory plan store for the gallery screens and reports which screen and plan to show.
 * prepare() records the mode, registers the repositories, installs the store and then waits on the
 * seeding coroutine; in detail mode a second coroutine picks or creates the plan on show. The mode
 * and the picked id sit in two function-local statics that view() and detailPlanId() read back, so
 * prepare() has to run before them. Samples are cut into wards from the loaded mushaf, and some
 * rows are then updated to reach states that creation does not give.
 */
#include "features/khatma/khatma_gallery.h"

#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/khatma/khatma_repository.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/khatma/khatma_plan_service.h"
#include "packages/khatma_plan/khatma_progress.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The samples below are brace-initialised by position, so reordering the fields changes their
// meaning: 0, -1, Juz, 1, 9, 3 is the whole mushaf at one juz a day, begun nine days ago with
// three wards done.
struct Sample
{
    QString title;
    KhatmaScopeKind kind = KhatmaScopeKind::Quran;
    // Positions; last < 0: to the mushaf's end.
    int first = 0;
    int last = -1;
    KhatmaUnit unit = KhatmaUnit::Juz;
    int amount = 1;
    int startDaysAgo = 0;
    int done = 0;
};

// Cuts the scope into wards, stores the plan and then moves its position. The returned model is
// the one from creation, so callers use it for its id and not for its progress.
CoFuture<KhatmaModel> makeSample(KhatmaPlanService& service, const KhatmaMushaf& mushaf, const Sample& sample, QDate today)
{
    const KhatmaAyahIndex& index = mushaf.index();
    const int last = sample.last < 0 ? index.size() - 1 : sample.last;
    QList<KhatmaAyah> starts;
    // planWards gives the position at which each ward starts; these are turned into ayahs because
    // the store takes starts plus the scope's last ayah.
    for (int position : planWards(index, sample.first, last, sample.amount, sample.unit))
        starts.append(index[position]);
    KhatmaCreation creation;
    creation.title = sample.title;
    creation.scopeKind = sample.kind;
    creation.unit = sample.unit;
    creation.amount = sample.amount;
    // Pages count inclusively from the scope's first page: a scope on pages 10 to 14 gives
    // readThrough 9 and pagesLeft 5.
    creation.readThrough = mushaf.startPage(sample.first) - 1;
    creation.pagesLeft = mushaf.endPage(last) - mushaf.startPage(sample.first) + 1;
    creation.startDate = khatmaDateText(today.addDays(-sample.startDaysAgo));
    const KhatmaWards wards(starts, index[last]);
    KhatmaModel plan = co_await service.repository().createScopedKhatma(wards, creation);
    if (sample.done > 0)
        co_await service.setPosition(plan, sample.done);
    co_return plan;
}

} // namespace

CoFuture<void> seedKhatmaSamples(KhatmaPlanService& service, QDate today)
{
    const KhatmaPlanService::Mushaf mushaf = co_await service.mushaf();
    // Wards are cut from the mushaf's ayah index, so without one nothing is seeded and the
    // revision is not raised.
    if (!mushaf || mushaf->isEmpty())
        co_return;
    KhatmaRepository& store = service.repository();
    const std::optional<std::pair<int, int>> juz30 = mushaf->index().divisionRange(16, 30);

    // Every sample and map is built before its wait: gcc cannot keep a braced temporary across one.
    const Sample behind{u"الختمة الأولى"_s, KhatmaScopeKind::Quran, 0, -1, KhatmaUnit::Juz, 1, 9, 3};
    co_await makeSample(service, *mushaf, behind, today).future();
    const Sample elsewhere{u"ختمة في مصحف آخر"_s, KhatmaScopeKind::Quran, 0, -1, KhatmaUnit::Hizb, 1, 4, 2};
    const KhatmaModel other = co_await makeSample(service, *mushaf, elsewhere, today).future();
    // The wards are cut from the loaded edition first; only the stored mushaf id is changed
    // afterwards, which makes the plan count as belonging elsewhere.
    const QVariantMap otherEdition{{u"mushaf_id"_s, u"another-edition"_s}};
    co_await store.updateKhatma(other.id, otherEdition);
    const Sample done{u"ختمة رمضان"_s, KhatmaScopeKind::Quran, 0, -1, KhatmaUnit::Juz, 1, 40, 30};
    const KhatmaModel finished = co_await makeSample(service, *mushaf, done, today).future();
    // Counting the start 40 days ago as day 1, the thirtieth daily juz falls 11 days ago, hence
    // the completion date.
    const QVariantMap finishing{{u"is_active"_s, qint64(0)}, {u"completed_date"_s, khatmaDateText(today.addDays(-11))}};
    co_await store.updateKhatma(finished.id, finishing);
    if (juz30) {
        const Sample amma30{u"ختمة جزء عمّ"_s, KhatmaScopeKind::Juz, juz30->first, juz30->second, KhatmaUnit::Page, 2, 2, 3};
        const KhatmaModel amma = co_await makeSample(service, *mushaf, amma30, today).future();
        // Records today, yesterday and the day before, matching the three wards done since a start
        // two days ago and giving an unbroken three-day streak.
        for (int back = 0; back < 3; ++back)
            co_await store.recordDay(amma.id, khatmaDateText(today.addDays(-back)), 1, 2);
    }
    // Raised once after the last write, so a screen that reloads on the revision finds the samples
    // complete.
    store.raiseRevision();
}

namespace {

// Returned by reference so that prepare() can set it; a function-local static is created on first
// use.
bool& detailGallery()
{
    static bool detail = false;
    return detail;
}

// Stays 0 until pickDetailPlan() stores an id, and keeps its earlier value when no title matches.
qint64& detailPlan()
{
    static qint64 id = 0;
    return id;
}

// The sample the detail gallery shows, made or found once the samples are in.
CoFuture<void> pickDetailPlan(KhatmaPlanService& service, QString which, QDate today)
{
    KhatmaRepository& store = service.repository();
    // This sample is not among the seeded ones, so it is created here; cycling is then set by a
    // row update because makeSample() has no field for it.
    if (which == u"continuous") {
        const KhatmaPlanService::Mushaf mushaf = co_await service.mushaf();
        if (!mushaf)
            co_return;
        Sample sample{u"ختمة مستمرة"_s, KhatmaScopeKind::Quran, 0, -1, KhatmaUnit::Juz, 2, 3, 4};
        const KhatmaModel plan = co_await makeSample(service, *mushaf, sample, today).future();
        const QVariantMap cycles{{u"is_continuous"_s, qint64(1)}, {u"cycle"_s, qint64(2)}};
        co_await store.updateKhatma(plan.id, cycles);
        detailPlan() = plan.id;
        co_return;
    }
    const QList<KhatmaModel> plans = co_await store.getAllKhatmas();
    // Plans are found by title, so these strings must stay identical to the ones in
    // seedKhatmaSamples(). Any other value of `which` selects the first sample, the one running
    // behind.
    const QString title = which == u"other"      ? u"ختمة في مصحف آخر"_s
                        : which == u"finished" ? u"ختمة رمضان"_s
                        : which == u"today"    ? u"ختمة جزء عمّ"_s
                                               : u"الختمة الأولى"_s;
    for (const KhatmaModel& plan : plans)
        if (plan.title == title)
            detailPlan() = plan.id;
}

// Keeps the event loop turning while it waits, because the coroutines need the UI thread to
// resume; a plain blocking wait here would stall them. After 60 seconds it returns whether or not
// the future has finished.
void waitFor(const QFuture<void>& future)
{
    QElapsedTimer waited;
    waited.start();
    while (!future.isFinished() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

QString KhatmaGallery::view()
{
    const QString view = qEnvironmentVariable("SQ_GALLERY_KHATMA");
    // The prefix is seven characters long, and prepare() cuts off exactly that many to recover the
    // plan's key.
    if (detailGallery())
        return u"detail-"_s + (view.isEmpty() ? u"behind"_s : view);
    return view.isEmpty() ? u"list"_s : view;
}

qint64 KhatmaGallery::detailPlanId()
{
    return detailPlan();
}

void KhatmaGallery::prepare(bool detail)
{
    // Set before anything else because view(), called further down, depends on it.
    detailGallery() = detail;
    ServiceRegistry& r = ServiceRegistry::global();
    // Repositories that are already registered are kept; the missing ones are registered with
    // factories.
    if (!r.isRegistered<QuranRepository>())
        r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
    if (!r.isRegistered<ThumunRepository>())
        r.lazyPut<ThumunRepository>([] { return std::make_unique<ThumunRepository>(); });
    if (!r.isRegistered<LibyanMushafGeometryRepository>())
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    // The order matters: the service is reset, then the store is replaced, and only after that is
    // instance() asked for the service that seeds it.
    KhatmaPlanService::installForTesting(nullptr);
    KhatmaRepository::installForTesting(std::make_unique<KhatmaRepository>(u":memory:"_s));
    // In detail mode view() starts with "detail-", so it never equals "empty" and the samples are
    // seeded whatever the variable says.
    if (view() != u"empty")
        waitFor(seedKhatmaSamples(KhatmaPlanService::instance(), QDate::currentDate()).future());
    if (detail)
        waitFor(pickDetailPlan(KhatmaPlanService::instance(), view().mid(7), QDate::currentDate()).future());
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
}

} // namespace sq
