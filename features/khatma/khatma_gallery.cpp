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

CoFuture<KhatmaModel> makeSample(KhatmaPlanService& service, const KhatmaMushaf& mushaf, const Sample& sample, QDate today)
{
    const KhatmaAyahIndex& index = mushaf.index();
    const int last = sample.last < 0 ? index.size() - 1 : sample.last;
    QList<KhatmaAyah> starts;
    for (int position : planWards(index, sample.first, last, sample.amount, sample.unit))
        starts.append(index[position]);
    KhatmaCreation creation;
    creation.title = sample.title;
    creation.scopeKind = sample.kind;
    creation.unit = sample.unit;
    creation.amount = sample.amount;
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
    if (!mushaf || mushaf->isEmpty())
        co_return;
    KhatmaRepository& store = service.repository();
    const std::optional<std::pair<int, int>> juz30 = mushaf->index().divisionRange(16, 30);

    // Every sample and map is built before its wait: gcc cannot keep a braced temporary across one.
    const Sample behind{u"الختمة الأولى"_s, KhatmaScopeKind::Quran, 0, -1, KhatmaUnit::Juz, 1, 9, 3};
    co_await makeSample(service, *mushaf, behind, today).future();
    const Sample elsewhere{u"ختمة في مصحف آخر"_s, KhatmaScopeKind::Quran, 0, -1, KhatmaUnit::Hizb, 1, 4, 2};
    const KhatmaModel other = co_await makeSample(service, *mushaf, elsewhere, today).future();
    const QVariantMap otherEdition{{u"mushaf_id"_s, u"another-edition"_s}};
    co_await store.updateKhatma(other.id, otherEdition);
    const Sample done{u"ختمة رمضان"_s, KhatmaScopeKind::Quran, 0, -1, KhatmaUnit::Juz, 1, 40, 0};
    const KhatmaModel finished = co_await makeSample(service, *mushaf, done, today).future();
    const QVariantMap finishing{{u"is_active"_s, qint64(0)}, {u"completed_date"_s, khatmaDateText(today.addDays(-11))}};
    co_await store.updateKhatma(finished.id, finishing);
    if (juz30) {
        const Sample amma30{u"ختمة جزء عمّ"_s, KhatmaScopeKind::Juz, juz30->first, juz30->second, KhatmaUnit::Page, 2, 2, 3};
        const KhatmaModel amma = co_await makeSample(service, *mushaf, amma30, today).future();
        for (int back = 0; back < 3; ++back)
            co_await store.recordDay(amma.id, khatmaDateText(today.addDays(-back)), 1, 2);
    }
    store.raiseRevision();
}

QString KhatmaGallery::view()
{
    const QString view = qEnvironmentVariable("SQ_GALLERY_KHATMA");
    return view.isEmpty() ? u"list"_s : view;
}

void KhatmaGallery::prepare()
{
    ServiceRegistry& r = ServiceRegistry::global();
    if (!r.isRegistered<QuranRepository>())
        r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
    if (!r.isRegistered<ThumunRepository>())
        r.lazyPut<ThumunRepository>([] { return std::make_unique<ThumunRepository>(); });
    if (!r.isRegistered<LibyanMushafGeometryRepository>())
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    KhatmaPlanService::installForTesting(nullptr);
    KhatmaRepository::installForTesting(std::make_unique<KhatmaRepository>(u":memory:"_s));
    if (view() != u"empty") {
        QFuture<void> seeded = seedKhatmaSamples(KhatmaPlanService::instance(), QDate::currentDate()).future();
        QElapsedTimer waited;
        waited.start();
        while (!seeded.isFinished() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
}

} // namespace sq
