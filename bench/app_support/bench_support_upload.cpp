// A 64 MiB attachment uploaded to the sample sync service on loopback: in the service's pieces
// of 256 KiB (reserve, then one PUT per piece, as the outbox sends it) beside one plain PUT of
// the whole file (its anchor), with MB/s and the peak resident memory each adds. The pieces
// stream from the file: the peak stays flat (the plain PUT's rise is the loopback server
// buffering the whole body in this same process).
// Run: build/bench/app_support/bench_support_upload
#include "bench/support/ratio_reporter.h"
#include "bench/support/resident_size.h"
#include "bench/support/wait_for.h"
#include "core/net/qt_http_client.h"
#include "packages/app_support/support_api.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_sync_service.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace sq;

namespace {

constexpr qint64 kSize = 64LL * 1024 * 1024;

struct Rig
{
    QTemporaryDir dir;
    testing::LoopbackHttpServer server;
    sample::SampleSyncService sync{server};
    QtHttpClient http;
    SupportApi api{http, server.url(QString())};
    SupportThreadOpened thread;
    QString file;

    Rig()
    {
        file = dir.filePath(QStringLiteral("video.mp4"));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) {
            QByteArray block(1024 * 1024, 'v');
            for (qint64 written = 0; written < kSize; written += block.size())
                f.write(block);
        }
    }
    template <class T>
    static T settle(QFuture<T> future)
    {
        if (!bench::waitFor([&future] { return future.isFinished(); }, 120000))
            throw std::runtime_error("no answer");
        if constexpr (!std::is_void_v<T>)
            return future.result();
        else
            future.waitForFinished();
    }
    // A thread of its own each time: the service keeps 256 MiB a thread.
    SupportReservation reserve()
    {
        thread = settle(api.open(JsonObject()));
        return settle(api.reserveUpload(thread.threadId, thread.token, SupportFileKind::video, QStringLiteral("video.mp4"),
                                        kSize, QStringLiteral("video/mp4")));
    }
};

Rig& rig()
{
    static Rig r;
    return r;
}

// Times `send` of one reserved upload a round, with the peak resident memory it adds.
template <class Send>
void timeUploads(benchmark::State& state, Send send)
{
    Rig& r = rig();
    double peakRise = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const SupportReservation reserved = r.reserve();
        bench::resetResidentPeak();
        const double before = bench::peakResidentMegabytes();
        state.ResumeTiming();
        send(r, reserved);
        peakRise = qMax(peakRise, bench::peakResidentMegabytes() - before);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["peak_rise_MB"] = peakRise;
}

void BM_UploadInPieces(benchmark::State& state)
{
    timeUploads(state, [](Rig& r, const SupportReservation& reserved) {
        qint64 offset = reserved.received;
        bool complete = false;
        while (!complete) {
            const qint64 length = qMin(reserved.chunk.value_or(kSize), kSize - offset);
            const SupportPieceResult piece = Rig::settle(
                r.api.putPiece(reserved.url, r.file, length, offset, nullptr, QStringLiteral("video/mp4")));
            offset = piece.received;
            complete = piece.complete;
        }
    });
}
BENCHMARK(BM_UploadInPieces)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OnePlainPut(benchmark::State& state)
{
    timeUploads(state, [](Rig& r, const SupportReservation& reserved) {
        Rig::settle(r.api.upload(reserved.url, r.file, QStringLiteral("video/mp4"), nullptr));
    });
}
BENCHMARK(BM_OnePlainPut)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_UploadInPieces", "BM_OnePlainPut");
    benchmark::Shutdown();
    return 0;
}
