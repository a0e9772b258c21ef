// One page turn's credit through the plan service with three active plans over the sample
// edition (its text, page geometry and thumun openings; the service warm, its ward spans
// known; the plan store a temporary file on its worker thread), beside a bare read of the
// active plans in the same run. Target: 10 ms a turn.
//   build/bench/khatma/bench_khatma_credit [--benchmark_filter=...]
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "features/khatma/khatma_plan_service.h"
#include "packages/quran_search/testing/sample_verses.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

using namespace sq;

namespace {

// Polls until the future finishes and keeps this thread's event loop turning meanwhile, so an
// answer that is delivered through that loop can still arrive; a plain blocking wait would hang on
// it. The time spent here counts in the timed loops that call it.
template <class T>
T wait(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // QFuture<void> has no result() to return. By now the future is finished, so waitForFinished()
    // does not block and only rethrows a stored exception, as result() does in the other branch.
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns null when the verses, the geometry or the thumun file is missing or empty. Rig then
// makes no plans and the benchmarks skip through ready().
KhatmaPlanService::Mushaf loadMushaf()
{
    const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
    const QDir data(QDir(root).filePath(QStringLiteral("assets/data")));
    const QByteArray geometry = fileBytes(data.filePath(QStringLiteral("mushaf_libya_ayah_regions.json.gz")));
    const QByteArray thumunFile = fileBytes(data.filePath(QStringLiteral("quran_thumun.json")));
    QList<VerseModel> verses;
    for (const testing::SampleVerse& v : testing::loadSampleVerses(root))
        verses.append({v.surah, v.ayah, v.text, std::nullopt});
    if (verses.isEmpty() || geometry.isEmpty() || thumunFile.isEmpty())
        return nullptr;
    const LibyanMushafMap map = parseLibyanMushafMap(geometry);
    QList<ThumunModel> thumuns;
    const QJsonArray table = QJsonDocument::fromJson(thumunFile).object().value(QStringLiteral("thumuns")).toArray();
    for (const QJsonValue& value : table) {
        const QJsonObject opening = value.toObject().value(QStringLiteral("openingAyah")).toObject();
        ThumunModel thumun;
        // An entry without an opening ayah is still appended, with openingAyah unset, so a
        // thumun's place in the list stays its place in the table.
        if (!opening.isEmpty())
            thumun.openingAyah = ThumunAyahRef{opening.value(QStringLiteral("surah")).toInt(),
                                               opening.value(QStringLiteral("ayah")).toInt()};
        thumuns.append(thumun);
    }
    return KhatmaMushaf::build(verses, {}, map.ayahs(), thumuns);
}

// The store, the service and three plans over the whole mushaf (a page, a hizb and 30 days a
// day), their spans loaded.
struct Rig
{
    // The order of these members matters: the repository's path comes from dir, and the service
    // holds the repository's address. Destruction runs in reverse, so the service goes first and
    // the folder last.
    QTemporaryDir dir;
    KhatmaPlanService::Mushaf mushaf = loadMushaf();
    KhatmaRepository repository{dir.filePath(QStringLiteral("khatma.db")), Clock::system(), DatabaseExecution::Worker};
    // The lambda captures this, so a Rig must stay where it was built; the static in rig() does.
    KhatmaPlanService service{{&repository, [this] { return QtFuture::makeReadyFuture(mushaf); }}};
    QList<KhatmaModel> plans;

    Rig()
    {
        if (!mushaf)
            return;
        const KhatmaAyahIndex& index = mushaf->index();
        const int last = index.size() - 1;
        // For Page and Hizb the amount is one day's share; for Days it is the length of the whole
        // plan, here 30 days.
        for (const auto& [amount, unit] : {std::pair(1, KhatmaUnit::Page), std::pair(1, KhatmaUnit::Hizb),
                                           std::pair(30, KhatmaUnit::Days)}) {
            QList<KhatmaAyah> starts;
            // planWards gives positions in the index, and the wards want the ayahs at them. The
            // last ayah is passed separately to close the final ward.
            for (const int position : planWards(index, 0, last, amount, unit))
                starts.append(index[position]);
            KhatmaCreation plan;
            plan.title = QStringLiteral("ختمة");
            plan.unit = unit;
            plan.amount = amount;
            plans.append(wait(repository.createScopedKhatma(KhatmaWards(starts, index[last]), plan)));
            wait(service.wardPages(plans.last()));
        }
    }
    bool ready() const { return mushaf && plans.size() == 3; }
    void rewind()
    {
        for (const KhatmaModel& plan : plans)
            wait(service.setPosition(plan, 0));
    }
};

// Built on the first call and shared by both benchmarks. The application object must exist by
// then, because the set-up waits on the event loop.
Rig& rig()
{
    static Rig r;
    return r;
}

void BM_ATurnCreditedToThreePlans(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, rig().ready()))
        return;
    // The library may call this function several times while it settles the iteration count, and
    // the rig keeps its positions between calls.
    rig().rewind();
    int page = 1;
    for (auto _ : state) {
        wait(rig().service.creditPages({page}));
        // Pages 1 to 600 are credited in turn; after page 600 the counter reaches 601, the plans
        // go back to 0 off the clock, and the next turn is page 1 again.
        if (++page > 600) {
            state.PauseTiming();
            rig().rewind();
            page = 1;
            state.ResumeTiming();
        }
    }
    if (wait(rig().repository.getKhatma(rig().plans.first().id))->readThrough < 1)
        state.SkipWithError("nothing was credited");
}
// Wall time is measured because the store works on another thread, whose CPU time the main
// thread's clock would miss. It also adds the "/real_time" suffix that main looks up.
BENCHMARK(BM_ATurnCreditedToThreePlans)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTheActivePlans(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, rig().ready()))
        return;
    for (auto _ : state) {
        const QList<KhatmaModel> plans = wait(rig().repository.getActiveKhatmas());
        benchmark::DoNotOptimize(plans.constData());
    }
}
BENCHMARK(BM_ReadTheActivePlans)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Makes the plans before any benchmark starts, so the set-up stays out of the first one's
    // time.
    rig();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ATurnCreditedToThreePlans/real_time", "BM_ReadTheActivePlans/real_time");
    benchmark::Shutdown();
    return 0;
}
