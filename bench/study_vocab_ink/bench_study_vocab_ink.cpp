// The vocabulary round's page drawing, each figure beside an anchor of the same run:
// - the question strip of a long ayah (seven lines of a fifteen-line page: five of the ayah
//   and one of context on either side; goal under 4 ms) beside
// - the same page drawn whole by the same painter,
// both into an image 720 px wide, over a page of 15 lines × 9 words × 6 outlines each.
//   build/bench/study_vocab_ink/bench_study_vocab_ink

#include "bench/support/ratio_reporter.h"
#include "core/theme/mushaf_palettes.h"
#include "features/study_tools/vocab/vocab_crops.h"
#include "features/study_tools/vocab/vocab_ink_painter.h"
#include "features/study_tools/vocab/vocab_item.h"
#include "packages/mushaf_share/path_data.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace sq;

constexpr int kLines = 15;
constexpr int kWords = 9;
constexpr int kParts = 6;
constexpr double kWidth = 1000;
constexpr double kHeight = 1600;

// Ayah 2:20 fills lines 3 … 9; the other lines belong to 2:19 and 2:21.
MushafWordIndexPtr benchPage()
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = 5;
    map->canvas = QSizeF(kWidth, kHeight);
    map->linePitch = 0.055;
    map->ayahKeys = {QStringLiteral("2:19"), QStringLiteral("2:20"), QStringLiteral("2:21")};
    auto words = std::make_shared<MushafPageWords>();
    words->page = 5;
    int number[3] = {0, 0, 0};
    for (int line = 0; line < kLines; ++line) {
        const double centre = 0.1 + line * 0.055;
        map->lineCentres.append(centre);
        const int ayah = line < 3 ? 0 : line <= 9 ? 1 : 2;
        for (int w = 0; w < kWords; ++w) {
            MushafWord word;
            word.key = {2, 19 + ayah, ++number[ayah]};
            for (int part = 0; part < kParts; ++part) {
                const double left = 50 + w * 100 + part * 14;
                const double top = centre * kHeight - 22 + (part % 3) * 6;
                // A letter-like outline: two curves and two lines.
                const QString outline = QStringLiteral("M%1 %2C%3 %4 %5 %4 %6 %2L%6 %7C%5 %8 %3 %8 %1 %7Z")
                                            .arg(left).arg(top).arg(left + 3).arg(top - 4).arg(left + 9)
                                            .arg(left + 12).arg(top + 30).arg(top + 34);
                const MushafSubpath s = splitContours(outline).first();
                const int offset = int(map->pathData.size());
                map->pathData += outline;
                map->contours.append({{s.left / kWidth, s.top / kHeight, s.right / kWidth, s.bottom / kHeight},
                                      MushafInkKind::ayah, line, ayah, int(s.start) + offset, int(s.end) + offset,
                                      s.startX, s.startY, s.relative});
                word.primary.append(int(map->contours.size()) - 1);
            }
            words->words.append(word);
        }
    }
    words->contourCount = int(map->contours.size());
    return std::make_shared<const MushafWordIndex>(words, map);
}

struct Drawing
{
    VocabInkInputs inputs;
    QImage image;
};

Drawing drawingOf(bool strip)
{
    static const MushafWordIndexPtr index = benchPage();
    Drawing d;
    d.inputs.index = index;
    d.inputs.palette = MushafPalettes::defaultLight();
    d.inputs.dim = 0.2;
    if (strip) {
        // The word asked on the ayah's fourth line, the sixth line of the page.
        QuizQuestion q{2, 20, 3 * kWords + 4, 1, QStringLiteral("w"), QStringLiteral("r"), {}};
        const VocabItem item{q, 5, {}};
        const QList<int> words = *item.wordsOn(*index);
        d.inputs.crop = vocabStripCrop(*index, item, words);
        d.inputs.focus = qMakePair(2, 20);
        d.inputs.golden = words;
    } else {
        d.inputs.crop = {0, 0, 1, 1};
    }
    const QSizeF size = vocabInkSize(vocabInkAspect(d.inputs), 720, 0);
    d.image = QImage(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    return d;
}

void paintInto(benchmark::State& state, bool strip)
{
    Drawing d = drawingOf(strip);
    for (auto _ : state) {
        d.image.fill(Qt::transparent);
        QPainter painter(&d.image);
        paintVocabInk(painter, d.image.size(), d.inputs);
        painter.end();
        benchmark::DoNotOptimize(d.image.constBits());
    }
    state.counters["height"] = d.image.height();
}

void BM_PaintTheQuestionStrip(benchmark::State& state)
{
    paintInto(state, true);
}
BENCHMARK(BM_PaintTheQuestionStrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintThePageWhole(benchmark::State& state)
{
    paintInto(state, false);
}
BENCHMARK(BM_PaintThePageWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_PaintTheQuestionStrip/real_time", "BM_PaintThePageWhole/real_time");
    benchmark::Shutdown();
}
