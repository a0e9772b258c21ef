// The printed book pack over the sample pack of the content service: installFromZip (digest,
// checks, unpacking and swap) beside a bare extraction of the same file through core/zip in the
// same run (its anchor); and one keystroke of the book search, a two-letter query over the
// whole text (goal: 5 ms), beside a plain QString::contains pass over the same lines (its
// anchor).
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.
// Run: build/bench/book_pack/bench_book_pack
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/zip/zip_reader.h"
#include "data/book_pack/book_pack.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

using namespace sq;

namespace {

QString assetRoot()
{
    const QString root = qEnvironmentVariable("SQ_ASSET_DIR");
    return root.isEmpty() ? QStringLiteral(SQ_DEFAULT_ASSET_DIR) : root;
}

QString samplePack()
{
    return assetRoot() + QStringLiteral("/sample_server/content/books/reviv_alghamr.zip");
}

QString digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no sample pack: build the assets first");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return QString::fromLatin1(hash.result().toHex());
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

BookPack& pack()
{
    static BookPack p(BookPack::kRevivId, {.root = scratch().filePath(QStringLiteral("library_packs"))});
    return p;
}

void BM_InstallFromZip(benchmark::State& state)
{
    const QString zip = samplePack();
    const QString digest = digestOf(zip);
    for (auto _ : state) {
        QFuture<void> installing = pack().installFromZip(zip, digest);
        if (!bench::waitFor([&] { return installing.isFinished(); }))
            throw std::runtime_error("the install did not end");
        installing.waitForFinished();
    }
}
BENCHMARK(BM_InstallFromZip)->Unit(benchmark::kMillisecond);

void BM_BareExtraction(benchmark::State& state)
{
    const QString zip = samplePack();
    const QString target = scratch().filePath(QStringLiteral("bare"));
    for (auto _ : state) {
        QDir(target).removeRecursively();
        ZipReader reader(zip);
        for (int i = 0; i < reader.entries().size(); ++i) {
            const QString path = target + u'/' + reader.entries()[i].name;
            QDir().mkpath(QFileInfo(path).path());
            reader.extractTo(i, path, 64 * 1024 * 1024);
        }
    }
}
BENCHMARK(BM_BareExtraction)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state)
{
    (void)pack().text();
    for (auto _ : state)
        benchmark::DoNotOptimize(pack().search(QStringLiteral("من")).size());
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_PlainContains(benchmark::State& state)
{
    const BookText text = pack().text();
    for (auto _ : state) {
        int hits = 0;
        for (const QStringList& lines : text)
            for (const QString& line : lines)
                hits += line.contains(QStringLiteral("من")) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainContains)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        const QString zip = samplePack();
        QFuture<void> first = pack().installFromZip(zip, digestOf(zip));
        bench::waitFor([&] { return first.isFinished(); });
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_InstallFromZip", "BM_BareExtraction");
    reporter.printRatio("BM_SearchKeystroke", "BM_PlainContains");
    benchmark::Shutdown();
    return 0;
}
