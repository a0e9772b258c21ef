// The playlists' stored text: one store write (the encoding of 50 playlists of 114 entries
// each) and one load (its decoding into playlists), beside the anchor, JsonValue::parse of
// the same text. The ratios are printed at the end.

#include "bench/support/ratio_reporter.h"
#include "core/json/json_value.h"
#include "features/quran_audio/playlists/quran_playlist.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// The ids and creation times differ by playlist, and the entries alternate between two voices: odd
// surahs take khalij_qaloon, even ones jabal_qaloon. The whole text covers 50 * 114 = 5700
// entries.
QList<sq::QuranPlaylist> benchPlaylists()
{
    QList<sq::QuranPlaylist> out;
    for (int p = 0; p < 50; ++p) {
        sq::QuranPlaylist playlist;
        playlist.id = QStringLiteral("pl-1700000000000000-") + QString::number(p);
        playlist.name = QStringLiteral("قائمة الفجر ") + QString::number(p);
        for (int s = 1; s <= 114; ++s)
            playlist.items << sq::QuranQueueItem{s % 2 ? QStringLiteral("khalij_qaloon") : QStringLiteral("jabal_qaloon"), s};
        playlist.createdAtMs = 1'700'000'000'000 + p;
        playlist.updatedAtMs = playlist.createdAtMs + 1000;
        out << playlist;
    }
    return out;
}

const QList<sq::QuranPlaylist>& playlists()
{
    static const QList<sq::QuranPlaylist> made = benchPlaylists();
    return made;
}

// Kept as a QString, the form that both the decoding and the anchor start from.
const QString& storedText()
{
    static const QString text = QString::fromUtf8(sq::encodePlaylists(playlists()));
    return text;
}

void BM_PlaylistsEncode(benchmark::State& state)
{
    // The conversion to QString is timed too, because the result measured is the text as
    // storedText() holds it.
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(sq::encodePlaylists(playlists())));
    // Counts UTF-8 bytes rather than QString units: an Arabic letter is one unit but two bytes.
    state.SetBytesProcessed(state.iterations() * storedText().toUtf8().size());
}
BENCHMARK(BM_PlaylistsEncode)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlaylistsDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<sq::QuranPlaylist> back = sq::decodePlaylists(storedText());
        if (back.size() != 50)
            state.SkipWithError("decoded the wrong number of playlists");
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_PlaylistsDecode)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_JsonParseSameText(benchmark::State& state)
{
    // The conversion to UTF-8 is inside the loop, so the anchor starts from the same QString as
    // the decoding.
    for (auto _ : state)
        benchmark::DoNotOptimize(sq::JsonValue::parse(storedText().toUtf8()));
}
BENCHMARK(BM_JsonParseSameText)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime adds /real_time to each registered name, so the lookups must carry it too.
    reporter.printRatio("BM_PlaylistsEncode/real_time", "BM_JsonParseSameText/real_time");
    reporter.printRatio("BM_PlaylistsDecode/real_time", "BM_JsonParseSameText/real_time");
    benchmark::Shutdown();
    return 0;
}
