// The download controller's states pass over a timed voice whose 114 surahs are all on the
// device (audio, record and timing file each), in ms per pass: it runs at start and after every
// catalogue change. Beside it, its anchor in the same run: the bare inspection loop of the local
// audio cache over the same 114 files.
// Run: build/bench/quran_audio/bench_download_states

#include "bench/support/ratio_reporter.h"
#include "core/net/testing/fake_http_client.h"
#include "core/prefs/preference_store.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/cache/quran_audio_cache_files.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/tests/download_no_timings.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace sq;

namespace {

// Times the controller's refreshAll() beside a direct inspection of the same audio files.
// DownloadStatesBench writes the files to a temporary directory, registers the voice, selects it
// and confirms the resulting states before anything is timed. Both benchmarks take that one
// fixture from statesBench(), so they read the same root whichever runs first. The controller's
// futures are finished by running this thread's events, so a QCoreApplication must exist first.
const QString kBenchVoice = QStringLiteral("bench_timed");

// Runs this thread's events while it waits, since a blocking wait would hold up work that is
// posted back here. There is no time limit, so the future has to finish.
template <class T>
void statesBenchWait(QFuture<T> future)
{
    QEventLoop loop;
    while (!future.isFinished())
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// A timed voice with every surah downloaded: 16 KiB of audio with its record and its catalogue
// identity, and a timing file.
struct DownloadStatesBench
{
    // Declaration order matters from here on: root needs dir, store needs root, provider needs
    // store and words needs provider. controller comes last and so is destroyed first, before the
    // objects it was given.
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("quran_audio"));
    LocalQuranAudioCacheStore store{root};
    QuranAudioSourceProvider provider{store};
    testing::FakeHttpClient noWordService;
    DoreWordTimingRepository words{provider, noWordService, QUrl(QStringLiteral("https://words.invalid")), 20000};
    download_testing::NoTimings timings;
    MemoryPreferenceStore preferences;
    std::unique_ptr<QuranAudioDownloadController> controller;

    DownloadStatesBench()
    {
        QByteArray audio(16384, Qt::Uninitialized);
        for (int i = 0; i < audio.size(); ++i)
            audio[i] = char((i * 131) >> 3);
        // Three bytes replace three, so the size stays 16384, and the file opens like an MP3 with
        // an ID3 tag. This comes before the hash, which has to cover the bytes as written.
        audio.replace(0, 3, "ID3");
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(audio, QCryptographicHash::Md5).toHex().left(6));
        // The same size and hash prefix go into the voice's catalogue entry and into each surah's
        // record, so the two agree.
        const SurahAudioIdentity identity{audio.size(), hash};

        Recitation voice;
        voice.id = kBenchVoice;
        voice.reciterId = kBenchVoice;
        voice.arabicName = QStringLiteral("صوت القياس");
        voice.server = QStringLiteral("https://audio.invalid/bench/");
        voice.audioType = QuranAudioType::surahWithAyahTimestamps;
        voice.timingReadId = 7;
        QuranAudioCacheFiles files(root);
        for (int surah = 1; surah <= 114; ++surah) {
            voice.surahAudio.insert(surah, identity);
            QFile mp3(files.surahFile(kBenchVoice, surah));
            mp3.open(QIODevice::WriteOnly);
            mp3.write(audio);
            files.writeSurahRecord(kBenchVoice, surah, SurahAudioRecord{audio.size(), hash, identity});
            const SurahAyahTimings timing{kBenchVoice, surah, {AyahTiming::fromMs(1, 0, 900), AyahTiming::fromMs(2, 900, 2000)}};
            QFile json(files.timingFile(kBenchVoice, surah));
            json.open(QIODevice::WriteOnly);
            json.write(timing.toJson().toJson());
        }
        // Merged after the loop, when voice holds an identity for each of the 114 surahs, and
        // before the controller selects it by id.
        provider.mergeRecitations({voice});

        QuranAudioDownloadController::Options options;
        options.playback = [] { return nullptr; };
        options.preferences = [this] { return &preferences; };
        options.applyPortraits = false;
        controller = std::make_unique<QuranAudioDownloadController>(store, timings, provider, words, std::move(options));
        statesBenchWait(controller->selectReciter(kBenchVoice, false));
        // What the pass must find: every surah downloaded with its timings ready.
        for (int surah = 1; surah <= 114; ++surah) {
            const SurahDownloadState state = controller->stateFor(surah);
            if (state.status != SurahDownloadStatus::downloaded || state.timingStatus != TimingDownloadStatus::ready) {
                std::fprintf(stderr, "surah %d is not downloaded with its timings\n", surah);
                std::exit(1);
            }
        }
    }
};

DownloadStatesBench& statesBench()
{
    // Built on the first call and kept, because the library may call a benchmark function several
    // times while it settles the iteration count.
    static DownloadStatesBench* bench = new DownloadStatesBench();
    return *bench;
}

void BM_RefreshAll114Surahs(benchmark::State& state)
{
    DownloadStatesBench& bench = statesBench();
    for (auto _ : state)
        statesBenchWait(bench.controller->refreshAll());
}

void BM_InspectSame114Surahs(benchmark::State& state)
{
    // The fixture is fetched outside the loop, so building it isn't timed even when this benchmark
    // runs alone. One iteration then covers 114 files, as one refreshAll() does.
    QuranAudioCacheFiles files(statesBench().root);
    for (auto _ : state) {
        for (int surah = 1; surah <= 114; ++surah)
            benchmark::DoNotOptimize(files.inspectSurahAudio(kBenchVoice, surah));
    }
}

} // namespace

BENCHMARK(BM_RefreshAll114Surahs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectSame114Surahs)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both are registered without UseRealTime(), so their names have no suffix.
    reporter.printRatio("BM_RefreshAll114Surahs", "BM_InspectSame114Surahs");
    benchmark::Shutdown();
    return 0;
}
