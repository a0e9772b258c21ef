// The printed book's page art: compileBookPage of a sample book page (goal: 30 ms a page, in
// the page cache's worker) beside compileMushafPage of a mushaf page (its anchor), and the
// palette change's re-decode of each compiled page into a picture in new inks (goal: 4 ms on
// the UI thread), the mushaf page's again the anchor, all in the same run.
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.
// Run: build/bench/books/bench_books
#include "bench/support/ratio_reporter.h"
#include "core/theme/mushaf_palettes.h"
#include "core/zip/zip_reader.h"
#include "data/book_pack/book_page_art.h"
#include "data/mushaf/mushaf_page_source.h"
#include "features/books/book_inks.h"
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/page_compile.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <stdexcept>

using namespace sq;

namespace {

constexpr int kBookPage = 45;
constexpr int kMushafPage = 50;

QString assetRoot()
{
    const QString root = qEnvironmentVariable("SQ_ASSET_DIR");
    return root.isEmpty() ? QStringLiteral(SQ_DEFAULT_ASSET_DIR) : root;
}

const QByteArray& bookPageFile()
{
    static const QByteArray bytes = [] {
        ZipReader reader(assetRoot() + QStringLiteral("/sample_server/content/books/reviv_alghamr.zip"));
        const QString name = QStringLiteral("pages/%1.svg.br").arg(kBookPage, 3, 10, QLatin1Char('0'));
        for (int i = 0; i < reader.entries().size(); ++i)
            if (reader.entries()[i].name == name) {
                QByteArray out;
                reader.read(i, 64 * 1024 * 1024, [&out](QByteArrayView piece) {
                    out.append(piece);
                    return true;
                });
                return out;
            }
        throw std::runtime_error("no sample book page: build the assets first");
    }();
    return bytes;
}

const QString& mushafPagePath()
{
    static const QString path = assetRoot() + u'/' + mushafPageSvgAsset(kMushafPage);
    return path;
}

const QByteArray& mushafPageFile()
{
    static const QByteArray bytes = [] {
        QFile f(mushafPagePath());
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("no sample mushaf page: build the assets first");
        return f.readAll();
    }();
    return bytes;
}

const MushafPalette& darkPalette()
{
    const MushafPalette* dark = MushafPalettes::builtInById(u"default_dark");
    return dark ? *dark : MushafPalettes::defaultLight();
}

void BM_CompileBookPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(compileBookPage(bookPageFile()).picture.size());
}
BENCHMARK(BM_CompileBookPage)->Unit(benchmark::kMillisecond);

void BM_CompileMushafPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(compileMushafPage(mushafPageFile(), mushafPagePath()).size());
}
BENCHMARK(BM_CompileMushafPage)->Unit(benchmark::kMillisecond);

// The two palettes in turn, as a switch back and forth does.
void BM_RedecodeBookPage(benchmark::State& state)
{
    const QByteArray stream = compileBookPage(bookPageFile()).picture;
    const MushafRecolourMap maps[] = {BookInks::of(MushafPalettes::defaultLight()).sentinelMap(),
                                      BookInks::of(darkPalette()).sentinelMap()};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeRecolouredMushafPage(stream, maps[i++ % 2]));
}
BENCHMARK(BM_RedecodeBookPage)->Unit(benchmark::kMillisecond);

void BM_RedecodeMushafPage(benchmark::State& state)
{
    const QByteArray stream = compileMushafPage(mushafPageFile(), mushafPagePath());
    const MushafRecolourMap maps[] = {mushafRecolourMap(libyanMushafInks(MushafPalettes::defaultLight())),
                                      mushafRecolourMap(libyanMushafInks(darkPalette()))};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeRecolouredMushafPage(stream, maps[i++ % 2]));
}
BENCHMARK(BM_RedecodeMushafPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_CompileBookPage", "BM_CompileMushafPage");
    reporter.printRatio("BM_RedecodeBookPage", "BM_RedecodeMushafPage");
    benchmark::Shutdown();
    return 0;
}
