// Mushaf packs: the store's checksum of a 64 MiB file beside the same bytes hashed in memory;
// a 64 MiB loopback download through the store (download, checksum, rename) beside the same
// download through a bare HTTP file sink; and every sample page read as a member through the
// asset overlay beside AssetBundle::load of the same files.
//   build/bench/mushaf_pack/bench_mushaf_pack [--benchmark_filter=...]
// The pages come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/assets/asset_bundle.h"
#include "core/net/qt_http_client.h"
#include "data/mushaf/mushaf_page_source.h"
#include "data/mushaf/pack_overlay_bundle.h"
#include "packages/mushaf_pack/mushaf_pack_file.h"
#include "packages/mushaf_pack/mushaf_pack_store.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

// Times three jobs on Mushaf packs, each beside a plainer way of doing the same work, and prints
// the ratio of each pair. The test data is built on first use in function-local statics: bigPack
// makes a large pack in memory, bigFile writes it to disk, loopback serves it over HTTP, and
// pagePack packs the sample pages and opens them through an overlay. The benchmarks fetch this
// data before their timed loops, so building it is not measured. Futures are waited for with spin,
// which relies on the application object that main creates first.
constexpr qint64 kBigBytes = 64ll << 20;

// Made on the first call and deleted with its contents when the static is destroyed at exit; the
// packs and the store's folder all sit in it.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Waits by running this thread's events instead of blocking, so work that depends on this event
// loop can still finish.
template <class T>
T spin(QFuture<T> f)
{
    // The 5 caps one pass in milliseconds. With no event pending the call returns at once, so this
    // loop polls rather than sleeps.
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if constexpr (!std::is_void_v<T>)
        return f.result();
}

// A pack of the members in order, its manifest naming `oid`.
QByteArray benchPack(const QString& oid, const QList<QPair<QString, QByteArray>>& members)
{
    QJsonObject index;
    QByteArray data = QJsonDocument(QJsonObject{{"oid", oid}}).toJson(QJsonDocument::Compact);
    // Offsets in the index count from the start of the data, not of the file. The manifest takes
    // offset 0; for the oid "bench" it is 15 bytes long, so the first member starts at 15.
    index.insert("manifest.json", QJsonArray{0, data.size(), ""});
    for (const auto& [name, bytes] : members) {
        // The offset is the data's size before the append, so this line has to precede the next.
        index.insert(name, QJsonArray{data.size(), bytes.size(), ""});
        data += bytes;
    }
    const QByteArray indexText = QJsonDocument(index).toJson(QJsonDocument::Compact);
    // Layout: 9 marker bytes, the index length in 4 little-endian bytes, the index, then the data.
    // An index of 68 bytes, as in bigPack, puts the data at 9 + 4 + 68 = 81.
    QByteArray out("RIDUZODU1");
    char n[4];
    qToLittleEndian<quint32>(quint32(indexText.size()), n);
    // The length is passed because n has no terminator and small sizes contain zero bytes: 68 is
    // stored as 44 00 00 00.
    out.append(n, 4);
    return out + indexText + data;
}

// 64 MiB of a pack: a manifest and one large member.
const QByteArray& bigPack()
{
    static const QByteArray bytes = [] {
        // The 256 bytes leave room for the header, index and manifest, which take 96 here, so the
        // pack ends 160 bytes short of kBigBytes.
        QByteArray member(kBigBytes - 256, Qt::Uninitialized);
        // Fills the uninitialized buffer with a varied pattern that is the same on every run; byte
        // 1 is 2654435761 >> 13 = 324027, cut to its low 8 bits, 187.
        for (qsizetype i = 0; i < member.size(); ++i)
            member[i] = char((i * 2654435761u) >> 13);
        return benchPack("bench", {{"assets/data/bench.bin", member}});
    }();
    return bytes;
}

const QString& bigFile()
{
    static const QString path = [] {
        const QString p = scratch().filePath("big.pack");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bigPack());
        // The QFile closes as the lambda returns, so the bytes are written out before a caller
        // gets the path.
        return p;
    }();
    return path;
}

void BM_Sha256OfFileSync(benchmark::State& state)
{
    const QString path = bigFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(MushafPackStore::sha256OfFileSync(path));
    // Slightly above the pack's real size, but the paired benchmark uses the same figure, so their
    // rates stay comparable.
    state.SetBytesProcessed(state.iterations() * kBigBytes);
}

void BM_Sha256InMemory(benchmark::State& state)
{
    const QByteArray& bytes = bigPack();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    state.SetBytesProcessed(state.iterations() * kBigBytes);
}

struct Loopback
{
    testing::LoopbackHttpServer server;
    QtHttpClient http;
    Loopback() { server.setReply("/big", testing::HttpReply::ok(bigPack())); }
};

Loopback& loopback()
{
    // Never deleted, so the server and client are not torn down after main's application object is
    // gone.
    static Loopback* l = new Loopback;
    return *l;
}

void BM_StoreDownload(benchmark::State& state)
{
    Loopback& l = loopback();
    MushafPackStore store(scratch().filePath("store"), l.http);
    CatalogueEntry entry;
    entry.id = "bench";
    // The pack's exact size, not the rounded kBigBytes, and the digest below is taken from the
    // same bytes the server sends.
    entry.bytes = bigPack().size();
    entry.sha256 = QString::fromLatin1(QCryptographicHash::hash(bigPack(), QCryptographicHash::Sha256).toHex());
    entry.sources = {l.server.url("/big").toString()};
    for (auto _ : state) {
        state.PauseTiming();
        // Takes away the pack left by the previous iteration, with the clock stopped so that only
        // ensure is timed.
        spin(store.remove(entry.id));
        state.ResumeTiming();
        if (!spin(store.ensure(entry)))
            state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(state.iterations() * kBigBytes);
}

void BM_BareFileSink(benchmark::State& state)
{
    Loopback& l = loopback();
    const QString path = scratch().filePath("bare.pack");
    for (auto _ : state) {
        state.PauseTiming();
        // Each download starts without the previous file; on the first pass there is nothing to
        // remove and the result is ignored.
        QFile::remove(path);
        state.ResumeTiming();
        const HttpResult r = spin(l.http.send(HttpRequest::get(l.server.url("/big")).toFile(path, false)).result());
        if (!r.ok())
            state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(state.iterations() * kBigBytes);
}

// Every sample page's art as a pack member, and the keys.
struct PagePack
{
    QStringList keys;
    // Stays null when no page could be read; callers test keys for emptiness before using it.
    std::shared_ptr<PackOverlayBundle> overlay;
};

PagePack* pagePack()
{
    static PagePack* made = [] {
        auto* p = new PagePack;
        QList<QPair<QString, QByteArray>> members;
        // Stops at the first page that cannot be opened, so keys holds an unbroken run from page
        // 1: if page 41 is missing, 40 pages are packed.
        for (int page = 1; page <= 602; ++page) {
            // One key names both the asset file and the pack member, so the two page benchmarks
            // can ask for the same strings.
            const QString key = mushafPageSvgAsset(page);
            QFile file(AssetBundle::filePath(key));
            if (!file.open(QIODevice::ReadOnly))
                break;
            members.append({key, file.readAll()});
            p->keys.append(key);
        }
        if (p->keys.isEmpty())
            return p;
        const QString path = scratch().filePath("pages.pack");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(benchPack("pages", members));
        // Closed by hand because the pack is opened below while f is still in scope, and buffered
        // bytes would not yet be on disk.
        f.close();
        p->overlay = std::make_shared<PackOverlayBundle>(
            QList<std::shared_ptr<MushafPackFile>>{spin(MushafPackFile::open(path))}, nullptr);
        return p;
    }();
    return made;
}

void BM_OverlayReadEveryPage(benchmark::State& state)
{
    PagePack* p = pagePack();
    if (!bench::requireSamplePages(state, !p->keys.isEmpty()))
        return;
    for (auto _ : state) {
        // All reads are started before the first is waited for, so one iteration is the time for
        // the whole set, not for one page.
        QList<QFuture<QByteArray>> reads;
        for (const QString& key : p->keys)
            reads.append(p->overlay->load(key));
        for (QFuture<QByteArray>& f : reads)
            benchmark::DoNotOptimize(spin(f));
    }
    state.counters["pages"] = double(p->keys.size());
}

void BM_AssetBundleLoadEveryPage(benchmark::State& state)
{
    PagePack* p = pagePack();
    if (!bench::requireSamplePages(state, !p->keys.isEmpty()))
        return;
    for (auto _ : state) {
        QList<QFuture<QByteArray>> reads;
        for (const QString& key : p->keys)
            reads.append(AssetBundle::load(key));
        for (QFuture<QByteArray>& f : reads)
            benchmark::DoNotOptimize(spin(f));
    }
    state.counters["pages"] = double(p->keys.size());
}

} // namespace

// A fixed count adds "/iterations:5" to the reported name. The names in main's printRatio calls
// contain it, so change both together.
BENCHMARK(BM_Sha256OfFileSync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Sha256InMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoreDownload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareFileSink)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OverlayReadEveryPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AssetBundleLoadEveryPage)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Done before a benchmark runs, because pagePack looks up its pages once and keeps the result.
    // A folder already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR).toUtf8());
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_Sha256OfFileSync/iterations:5", "BM_Sha256InMemory/iterations:5");
    reporter.printRatio("BM_StoreDownload/iterations:3", "BM_BareFileSink/iterations:3");
    reporter.printRatio("BM_OverlayReadEveryPage/iterations:5", "BM_AssetBundleLoadEveryPage/iterations:5");
    benchmark::Shutdown();
    return 0;
}
