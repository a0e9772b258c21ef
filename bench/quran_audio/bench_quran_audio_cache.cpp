// The local audio cache and its downloads, each beside its anchor measured in the same run:
// a ResumableDownload of 200 MB from a loopback server beside the bare HttpClient file sink
// (MB/s), surahAudioHash of 100 MB beside md5sum, and inspecting 114 surahs beside a plain
// stat loop over the same files.
// Run: build/bench/quran_audio/bench_quran_audio_cache

#include "bench/support/ratio_reporter.h"
#include "core/net/qt_http_client.h"
#include "features/quran_audio/cache/quran_audio_cache_files.h"
#include "packages/quran_audio/resumable_download.h"
#include "packages/quran_audio/surah_audio_identity.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

// Sizes are decimal megabytes. The download size is also what both transfer benchmarks compare the
// finished file with.
constexpr qint64 kDownloadBytes = 200ll * 1000 * 1000;
constexpr qint64 kHashBytes = 100ll * 1000 * 1000;

QTemporaryDir& benchFolder()
{
    // Created on first use and shared by all the benchmarks here; the folder and its files are
    // removed when the static is destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

// The array starts uninitialized and the loop writes every byte. The index is 64-bit because i *
// 131 passes the range of int well before 200 million. Writing ID3, the marker of an MP3 tag, over
// the first three bytes leaves the length unchanged for sizes of three or more.
QByteArray benchBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131) >> 3);
    bytes.replace(0, 3, "ID3");
    return bytes;
}

testing::LoopbackHttpServer& benchServer()
{
    // The server is created once and not deleted, so no destructor of it runs after main's
    // QCoreApplication is gone. The first call also generates the 200 MB body; both transfer
    // benchmarks ask for the URL ahead of their loops, which keeps that out of the timing.
    static testing::LoopbackHttpServer* server = [] {
        auto* s = new testing::LoopbackHttpServer();
        s->setReply("/big.mp3", testing::HttpReply::ok(benchBytes(kDownloadBytes)));
        return s;
    }();
    return *server;
}

// Keeps this thread's events running while it waits; a blocking wait would stall any transfer that
// depends on them. It has no time limit and does not read the result, so a failed transfer shows
// up only in the callers' size check.
template <class T>
void benchWait(QFuture<T> future)
{
    QEventLoop loop;
    while (!future.isFinished())
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void BM_ResumableDownload(benchmark::State& state)
{
    const QString target = benchFolder().filePath(QStringLiteral("download.mp3"));
    const QUrl url = benchServer().url(QStringLiteral("/big.mp3"));
    for (auto _ : state) {
        // Without this, the whole file left by the previous iteration could satisfy the size check
        // below.
        QFile::remove(target);
        // The callback answers with an already finished future, so it adds no waiting of its own
        // to the measured time. The download object lives until the end of the iteration, past the
        // wait for its future.
        ResumableDownload download(url, target + QStringLiteral(".part"), target, {},
                                   [](const QString&) { return QtFuture::makeReadyFuture(true); });
        QFuture<void> done = download.run();
        benchWait(done);
        if (QFileInfo(target).size() != kDownloadBytes)
            state.SkipWithError("the download did not finish");
    }
    state.SetBytesProcessed(state.iterations() * kDownloadBytes);
}

void BM_HttpFileSink(benchmark::State& state)
{
    const QString target = benchFolder().filePath(QStringLiteral("sink.mp3"));
    const QUrl url = benchServer().url(QStringLiteral("/big.mp3"));
    QtHttpClient client;
    for (auto _ : state) {
        QFile::remove(target);
        // Clears a leftover partial file as well as the finished one, so that each iteration
        // transfers everything from the first byte.
        QFile::remove(target + QStringLiteral(".part"));
        const HttpCall call = client.send(HttpRequest::get(url).toFile(target, false));
        benchWait(call.result());
        if (QFileInfo(target).size() != kDownloadBytes)
            state.SkipWithError("the transfer did not finish");
    }
    state.SetBytesProcessed(state.iterations() * kDownloadBytes);
}

// Writes the 100 MB file on the first call only. The QFile closes as the lambda returns, so the
// data is flushed before either hash benchmark reads it, and both read the same bytes.
QString hashFile()
{
    static const QString path = [] {
        const QString p = benchFolder().filePath(QStringLiteral("hash.mp3"));
        QFile file(p);
        file.open(QIODevice::WriteOnly);
        file.write(benchBytes(kHashBytes));
        return p;
    }();
    return path;
}

void BM_SurahAudioHash(benchmark::State& state)
{
    const QString path = hashFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(surahAudioHashNow(path));
    state.SetBytesProcessed(state.iterations() * kHashBytes);
}

void BM_Md5sum(benchmark::State& state)
{
    const QString path = hashFile();
    for (auto _ : state) {
        // Each iteration starts a new process, so the anchor includes the launch of md5sum as well
        // as its hashing.
        QProcess md5;
        md5.start(QStringLiteral("md5sum"), {path});
        // waitForFinished returns false when the program cannot be started as well as when it
        // exceeds the 60 seconds, so a machine without md5sum is reported as skipped.
        if (!md5.waitForFinished(60000) || md5.exitCode() != 0) {
            state.SkipWithError("md5sum did not run");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kHashBytes);
}

// 114 surahs: every third whole, every third partial with a meta file, the rest missing.
QuranAudioCacheFiles& inspectedStore()
{
    static QuranAudioCacheFiles* files = [] {
        auto* f = new QuranAudioCacheFiles(benchFolder().filePath(QStringLiteral("quran_audio")));
        const QByteArray audio = benchBytes(16384);
        for (int surah = 1; surah <= 114; ++surah) {
            const QString mp3 = f->surahFile(QStringLiteral("r1"), surah);
            // Surah 3 is whole, surah 1 is partial and surah 2 gets no file, which makes 38 surahs
            // of each kind.
            if (surah % 3 == 0) {
                QFile file(mp3);
                file.open(QIODevice::WriteOnly);
                file.write(audio);
            } else if (surah % 3 == 1) {
                QFile part(mp3 + QStringLiteral(".part"));
                part.open(QIODevice::WriteOnly);
                part.write(audio.left(5000));
                QFile meta(mp3 + QStringLiteral(".part.meta"));
                meta.open(QIODevice::WriteOnly);
                // The total matches the size of the whole files, so the 5000 bytes above describe
                // a download stopped partway.
                meta.write(R"({"url":"u","etag":null,"lastModified":null,"total":16384})");
            }
        }
        return f;
    }();
    return *files;
}

void BM_Inspect114Surahs(benchmark::State& state)
{
    QuranAudioCacheFiles& files = inspectedStore();
    for (auto _ : state) {
        for (int surah = 1; surah <= 114; ++surah)
            benchmark::DoNotOptimize(files.inspectSurahAudio(QStringLiteral("r1"), surah));
    }
}

void BM_Stat114Surahs(benchmark::State& state)
{
    QuranAudioCacheFiles& files = inspectedStore();
    QStringList paths;
    // The paths are worked out before timing, so the loop pays for the file checks and not for
    // surahFile.
    for (int surah = 1; surah <= 114; ++surah)
        paths << files.surahFile(QStringLiteral("r1"), surah);
    for (auto _ : state) {
        for (const QString& path : paths) {
            const QFileInfo audio(path);
            // A whole surah needs one file looked up; a partial or missing one needs two, as the
            // .part file is tried next. So a pass over the 114 surahs looks up 38 + 2 * 76 = 190
            // paths.
            benchmark::DoNotOptimize(audio.exists() ? audio.size() : QFileInfo(path + QStringLiteral(".part")).size());
        }
    }
}

} // namespace

// A fixed iteration count becomes part of the benchmark's name as /iterations:3, and main looks
// the results up by that full name. Change the count here and in main together.
BENCHMARK(BM_ResumableDownload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HttpFileSink)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SurahAudioHash)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Inspect114Surahs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stat114Surahs)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The application object has to exist before the benchmarks run, since their event loops and
    // processes rely on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ResumableDownload/iterations:3", "BM_HttpFileSink/iterations:3");
    reporter.printRatio("BM_SurahAudioHash/iterations:3", "BM_Md5sum/iterations:3");
    reporter.printRatio("BM_Inspect114Surahs", "BM_Stat114Surahs");
    benchmark::Shutdown();
    return 0;
}
