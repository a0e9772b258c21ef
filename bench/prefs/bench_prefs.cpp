// Writing 1000 preference keys: setting them in the store, and setting them plus the write
// of the file (encode, write to ".tmp", fsync, rename).

#include "core/prefs/file_preference_store.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times the same batch of mixed-type sets twice, once against the store alone and once followed by
// a flush, so the gap between the two results is the cost of the file write.
constexpr int kKeys = 1000;

void setKeys(sq::PreferenceStore& store, int round)
{
    // The round goes into each value, so a set never repeats what the previous round left under
    // that key. Key 7 takes the int case (7 % 5 = 2) and gets 7003 in round 3, then 7004 in round
    // 4.
    for (int i = 0; i < kKeys; ++i) {
        const QString key = QStringLiteral("bench_key_%1").arg(i);
        switch (i % 5) {
        case 0: store.setString(key, QStringLiteral("value %1 %2").arg(i).arg(round)); break;
        case 1: store.setBool(key, (i + round) % 2 == 0); break;
        case 2: store.setInt(key, qint64(i) * 1000 + round); break;
        case 3: store.setDouble(key, i * 0.5 + round); break;
        default: store.setStringList(key, {QString::number(i), QString::number(round)}); break;
        }
    }
}

void BM_Set1000Keys(benchmark::State& state)
{
    // Declared before the store, so the folder and the clock are destroyed after it.
    QTemporaryDir dir;
    sq::ManualClock clock; // the delayed write never fires
    sq::FilePreferenceStore store(QDir(dir.path()).filePath(QStringLiteral("preferences.json")), clock);
    int round = 0;
    for (auto _ : state)
        setKeys(store, ++round);
    // Counts keys, not rounds, so the reported rate is per key.
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_Set1000Keys)->Unit(benchmark::kMicrosecond);

void BM_Write1000KeysToFile(benchmark::State& state)
{
    QTemporaryDir dir;
    sq::ManualClock clock;
    sq::FilePreferenceStore store(QDir(dir.path()).filePath(QStringLiteral("preferences.json")), clock);
    int round = 0;
    for (auto _ : state) {
        setKeys(store, ++round);
        // Nothing advances the manual clock, so this explicit call is what brings the write into
        // the timed loop.
        store.flush();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_Write1000KeysToFile)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
