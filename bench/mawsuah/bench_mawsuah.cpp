// The encyclopedia's reader over the sample collection: the longest article loaded cold (read,
// inflated, parsed and built, as the article screen opens a topic not in the cache) beside a
// plain unbrotli of the same bytes in the same run (its anchor); and the ayah-to-topics lookup
// the tray makes on every ayah, over all 6214 ayahs of the edition with the ayah index in
// (goal: under 2 µs a lookup), beside a QHash of the same keys (its anchor).
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.
// Run: build/bench/mawsuah/bench_mawsuah
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/compression/compression.h"
#include "features/mawsuah/data/mawsuah_repository.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSet>

using namespace sq;

namespace {

constexpr int kLongestArticle = 2; // al-Baqarah
const QString kDir = QString::fromLatin1(MawsuahRepository::kEncyclopediaDir);

template <class T>
T settle(QFuture<T> future)
{
    if (!bench::waitFor([&future] { return future.isFinished(); }))
        throw std::runtime_error("the collection did not answer");
    return future.result();
}

QByteArray articleBytes()
{
    QFile file(qEnvironmentVariable("SQ_ASSET_DIR") + u'/' + kDir + QStringLiteral("/2.json.br"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every Qalun ayah the sample's ayah index reaches (each Hafs ayah's, so all of them).
const QList<std::pair<int, int>>& qalunAyahs()
{
    static const QList<std::pair<int, int>> ayahs = [] {
        MawsuahDataSource source(kDir);
        QList<std::pair<int, int>> out;
        QSet<qint64> seen;
        for (int surah = 1; surah <= 114; ++surah) {
            for (int hafs = 1; hafs <= 286; ++hafs) {
                if (settle(source.topicsForHafsAyah(surah, hafs)).isEmpty())
                    break;
                for (int qalun : qalunAyahNumbersForTafsir(surah, hafs))
                    if (!seen.contains(surah * 1000 + qalun)) {
                        seen.insert(surah * 1000 + qalun);
                        out.append({surah, qalun});
                    }
            }
        }
        return out;
    }();
    return ayahs;
}

void BM_ColdLongestArticle(benchmark::State& state)
{
    for (auto _ : state) {
        MawsuahDataSource source(kDir);
        const auto article = settle(source.article(kLongestArticle));
        if (!article) {
            state.SkipWithError("no sample article");
            return;
        }
        benchmark::DoNotOptimize(article->blocks.size());
    }
}
BENCHMARK(BM_ColdLongestArticle)->Unit(benchmark::kMillisecond);

void BM_PlainUnbrotli(benchmark::State& state)
{
    const QByteArray bytes = articleBytes();
    if (bytes.isEmpty()) {
        state.SkipWithError("no sample article");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(unbrotli(bytes, MawsuahDataSource::kMaxInflated).size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainUnbrotli)->Unit(benchmark::kMillisecond);

// One item a lookup: the time over all the edition's ayahs, divided by their number.
void BM_TopicsForEveryAyah(benchmark::State& state)
{
    const QList<std::pair<int, int>>& ayahs = qalunAyahs();
    MawsuahRepository& repository = MawsuahRepository::instance();
    settle(repository.topicsForQaloonAyah(1, 1));
    for (auto _ : state) {
        qsizetype hits = 0;
        for (const auto& [surah, ayah] : ayahs)
            hits += repository.topicsForQaloonAyah(surah, ayah).result().size();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * ayahs.size());
    state.counters["ayahs"] = double(ayahs.size());
}
BENCHMARK(BM_TopicsForEveryAyah)->Unit(benchmark::kMillisecond);

void BM_HashOfTheSameKeys(benchmark::State& state)
{
    const QList<std::pair<int, int>>& ayahs = qalunAyahs();
    QHash<qint64, QList<MawsuahAyahHit>> table;
    for (const auto& [surah, ayah] : ayahs)
        table.insert(surah * 1000 + ayah, {{surah, 0}});
    for (auto _ : state) {
        qsizetype hits = 0;
        for (const auto& [surah, ayah] : ayahs)
            hits += table.value(surah * 1000 + ayah).size();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * ayahs.size());
}
BENCHMARK(BM_HashOfTheSameKeys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ColdLongestArticle", "BM_PlainUnbrotli");
    reporter.printRatio("BM_TopicsForEveryAyah", "BM_HashOfTheSameKeys");
    benchmark::Shutdown();
    return 0;
}
