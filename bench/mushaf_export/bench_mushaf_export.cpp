// The surah export: the longest surah as a PDF (rendering, packing and writing, as the reader
// runs it) in pages per second and bytes, beside Qt's QPdfWriter printing the same band images
// (rendered the same way) in the same run, and a surah of at most 12 pages as PNG images. The
// ayah card: a three-line passage on the night photo rendered square and as a story, beside
// drawing the photo alone at the same size; the studio's preview repainted at 460 wide for
// each slider step, beside that export render.
//   build/bench/mushaf_export/bench_mushaf_export [--benchmark_filter=...]
// The pages come from SQ_ASSET_DIR, else the build's sample asset folder. Goals: the longest
// surah's PDF under 10 s; a square card well under 0.5 s; a preview step inside a 16 ms frame.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/theme/mushaf_palettes.h"
#include "data/mushaf/mushaf_page_source.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/quran/quran_repository.h"
#include "features/quran/share/card_export.h"
#include "features/quran/share/mushaf_export_service.h"
#include "packages/mushaf_share/card_renderer.h"
#include "packages/mushaf_share/page_image.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

constexpr int kLongestSurah = 2;
constexpr int kShortSurah = 18;
// Al-Baqarah 8 and 9: three printed lines of page 3.
constexpr int kCardFirst = 8;
constexpr int kCardLast = 9;

struct Fixture
{
    QTemporaryDir support;
    LibyanMushafGeometryRepository geometry;
    MushafWordRepository words{MushafWordStore(support.path())};
    MushafInkRepository ink{words};
    QuranRepository quran;
    MushafExportService service{geometry, ink, quran};
    MushafInks inks = MushafInks::of(*MushafPalettes::builtInById(QStringLiteral("default_light")));
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

template <class T>
T await(QFuture<T> future)
{
    bench::waitFor([&] { return future.isFinished(); }, 600000);
    return future.result();
}

bool present(benchmark::State& state)
{
    return bench::requireSamplePages(state, await(fixture().service.surahPageCount(kLongestSurah)) > 0);
}

void BM_SurahPdf(benchmark::State& state)
{
    if (!present(state))
        return;
    const auto plan = await(fixture().service.planner().planSurah(kLongestSurah, QStringLiteral("البقرة")));
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> pdf = await(fixture().service.surahPdf(fixture().inks, kLongestSurah, QStringLiteral("البقرة")));
        bytes = pdf ? pdf->size() : 0;
        benchmark::DoNotOptimize(pdf);
    }
    state.counters["pages"] = double(plan ? plan->pages.size() : 0);
    state.counters["pages_per_s"] =
        benchmark::Counter(double(plan ? plan->pages.size() : 0) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(bytes);
}

// The anchor: the same bands rendered the same way, printed by QPdfWriter one image a page.
void BM_QPdfWriterSameBands(benchmark::State& state)
{
    if (!present(state))
        return;
    const auto plan = await(fixture().service.planner().planSurah(kLongestSurah, QStringLiteral("البقرة")));
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(72);
            std::unique_ptr<QPainter> painter;
            for (const MushafExportPage& band : plan->pages) {
                const MushafArtworkPtr art = await(loadMushafPageArtwork(band.page));
                if (!art)
                    continue;
                const QImage image = await(renderMushafPageImage(art, fixture().inks, band));
                const double k = kMushafPdfPageHeightPt * (band.bottom - band.top) / image.height();
                writer.setPageSize(QPageSize(QSizeF(image.width() * k, image.height() * k), QPageSize::Point));
                writer.setPageMargins({});
                if (!painter)
                    painter = std::make_unique<QPainter>(&writer);
                else
                    writer.newPage();
                painter->drawImage(QRectF(0, 0, image.width() * k, image.height() * k), image);
            }
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["pages"] = double(plan->pages.size());
    state.counters["pages_per_s"] = benchmark::Counter(double(plan->pages.size()) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(bytes);
}

void BM_SurahImages(benchmark::State& state)
{
    if (!present(state))
        return;
    int count = 0;
    for (auto _ : state) {
        const QList<QByteArray> images = await(fixture().service.surahImages({}, fixture().inks, kShortSurah, QStringLiteral("الكهف")));
        count = int(images.size());
        benchmark::DoNotOptimize(images);
    }
    state.counters["pages"] = count;
}

// A passage of three printed lines on the night photo.
struct CardFixture
{
    MushafCardSubjectPtr subject;
    QImage photo;
};

const CardFixture& cardFixture()
{
    static const CardFixture card = [] {
        CardFixture c;
        c.subject = await(fixture().service.passageSubject(QStringLiteral("سُورَةُ البقرة ﴿٨﴾"), kCardFirst, kCardLast, 2));
        c.photo = await(decodeShareBackground(QString::fromLatin1(kDefaultCardBackgroundId)));
        return c;
    }();
    return card;
}

void BM_Card(benchmark::State& state)
{
    if (!present(state) || !cardFixture().subject || cardFixture().subject->isSet()) {
        state.SkipWithError("no ink card for the passage");
        return;
    }
    MushafCardOptions options;
    options.shape = MushafCardShape(state.range(0));
    for (auto _ : state) {
        const QImage card = renderMushafCardNow(cardFixture().photo, options, fixture().inks, *cardFixture().subject);
        benchmark::DoNotOptimize(card);
    }
    state.counters["lines"] = double(cardLineBounds(*cardFixture().subject->inkMap, cardFixture().subject->ayahIndices).size());
}

// The anchor: the photo alone drawn to cover the same image.
void BM_CardPhotoAlone(benchmark::State& state)
{
    if (!present(state))
        return;
    const QSizeF size = mushafCardShapeSize(MushafCardShape(state.range(0)));
    for (auto _ : state) {
        QImage image(int(2 * size.width()), int(2 * size.height()), QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, image.width(), image.height()), cardFixture().photo);
        painter.end();
        benchmark::DoNotOptimize(image);
    }
}

// The studio's preview repainted at 460 wide as a slider moves: a new text size each step, so
// no fit is reused (the anchor is the export render of the same card, BM_Card/0).
void BM_CardPreviewStep(benchmark::State& state)
{
    if (!present(state) || !cardFixture().subject || cardFixture().subject->isSet()) {
        state.SkipWithError("no ink card for the passage");
        return;
    }
    MushafCardOptions options;
    const QSizeF size = mushafCardShapeSize(options.shape);
    constexpr int kWidth = 460;
    QImage view(kWidth, kWidth, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        options.scale = 0.4 + 0.6 * double(step++ % 60) / 59.0;
        view.fill(Qt::transparent);
        QPainter painter(&view);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kWidth / size.width(), kWidth / size.width());
        paintMushafCard(painter, cardFixture().photo, options, fixture().inks, size, *cardFixture().subject);
        painter.end();
        benchmark::DoNotOptimize(view);
    }
}

} // namespace

BENCHMARK(BM_CardPreviewStep)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_Card)->Arg(int(MushafCardShape::square))->Arg(int(MushafCardShape::story))->Unit(benchmark::kMillisecond)
    ->MinTime(1)->UseRealTime();
BENCHMARK(BM_CardPhotoAlone)->Arg(int(MushafCardShape::square))->Arg(int(MushafCardShape::story))
    ->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
BENCHMARK(BM_SurahPdf)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_QPdfWriterSameBands)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SurahImages)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    if (qEnvironmentVariable("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_SurahPdf/iterations:2/real_time", "BM_QPdfWriterSameBands/iterations:2/real_time");
    reporter.printRatio("BM_Card/0/min_time:1.000/real_time", "BM_CardPhotoAlone/0/min_time:1.000/real_time");
    reporter.printRatio("BM_Card/2/min_time:1.000/real_time", "BM_CardPhotoAlone/2/min_time:1.000/real_time");
    reporter.printRatio("BM_CardPreviewStep/min_time:1.000/real_time", "BM_Card/0/min_time:1.000/real_time");
    benchmark::Shutdown();
    return 0;
}
