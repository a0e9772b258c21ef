// The block renderer over the longest sample article (al-Baqarah): the rich text of every
// paragraph built and laid out at 760 px, as the article screen's text items do it (spans,
// their markup read into a document, the document wrapped), beside a QTextLayout of the same
// plain text in the book font at the same width (its anchor); and the word measuring of the
// article's widest table. Divided by the blocks a screen shows (about 12), the first figure
// says whether one screen's blocks are made within a 16 ms frame.
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.
// Run: build/bench/mawsuah_blocks/bench_mawsuah_blocks (QT_QPA_PLATFORM=offscreen)
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/theme/app_text_styles.h"
#include "core/theme/mushaf_chrome.h"
#include "features/mawsuah/blocks/mawsuah_rich_text.h"
#include "features/mawsuah/blocks/mawsuah_table_layout.h"
#include "features/mawsuah/data/mawsuah_data_source.h"
#include "features/mawsuah/data/mawsuah_repository.h"

#include <benchmark/benchmark.h>

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>

using namespace sq;

namespace {

constexpr int kLongestArticle = 2;
constexpr double kWidth = 760;

const MawsuahArticle* longestArticle()
{
    static const std::shared_ptr<const MawsuahArticle> article = [] {
        MawsuahDataSource source(QString::fromLatin1(MawsuahRepository::kEncyclopediaDir));
        QFuture<std::shared_ptr<const MawsuahArticle>> future = source.article(kLongestArticle);
        if (!bench::waitFor([&future] { return future.isFinished(); }))
            return std::shared_ptr<const MawsuahArticle>();
        return future.result();
    }();
    return article.get();
}

QList<MawsuahRuns> paragraphs()
{
    QList<MawsuahRuns> out;
    if (const MawsuahArticle* article = longestArticle()) {
        for (const MawsuahBlock& block : article->blocks) {
            if (block.kind != MawsuahBlockKind::table && block.kind != MawsuahBlockKind::list)
                out.append(block.runs);
        }
    }
    return out;
}

void BM_SpansAndLayout(benchmark::State& state)
{
    const QList<MawsuahRuns> runs = paragraphs();
    if (runs.isEmpty()) {
        state.SkipWithError("no sample article");
        return;
    }
    MawsuahSpanInputs inputs;
    for (auto _ : state) {
        double height = 0;
        for (const MawsuahRuns& r : runs) {
            const MawsuahRichText text = buildMawsuahSpans(inputs, r);
            QTextDocument document;
            document.setHtml(text.html(u"justify"));
            document.setTextWidth(kWidth);
            height += document.documentLayout()->documentSize().height();
        }
        benchmark::DoNotOptimize(height);
    }
    state.SetItemsProcessed(state.iterations() * runs.size());
}
BENCHMARK(BM_SpansAndLayout)->Unit(benchmark::kMillisecond);

void BM_PlainTextLayout(benchmark::State& state)
{
    const QList<MawsuahRuns> runs = paragraphs();
    if (runs.isEmpty()) {
        state.SkipWithError("no sample article");
        return;
    }
    QStringList texts;
    for (const MawsuahRuns& r : runs)
        texts.append(mawsuahPlainText(r));
    const QFont font = AppTextStyles::bookText(19).font();
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (auto _ : state) {
        double height = 0;
        for (const QString& text : texts) {
            QTextLayout layout(text, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(kWidth);
                height += line.height();
            }
            layout.endLayout();
        }
        benchmark::DoNotOptimize(height);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_PlainTextLayout)->Unit(benchmark::kMillisecond);

void BM_WidestTableMeasure(benchmark::State& state)
{
    const MawsuahArticle* article = longestArticle();
    const MawsuahBlock* widest = nullptr;
    qsizetype cells = 0;
    for (const MawsuahBlock& block : article ? article->blocks : QList<MawsuahBlock>()) {
        qsizetype count = 0;
        for (const auto& row : block.rows)
            count += row.size();
        if (count > cells) {
            cells = count;
            widest = &block;
        }
    }
    if (!widest) {
        state.SkipWithError("no table in the sample article");
        return;
    }
    const auto measure = mawsuahTableWordMeasure(19, 2, false);
    for (auto _ : state) {
        const MawsuahTableLayout layout(widest->rows, measure);
        benchmark::DoNotOptimize(layout.widthsFor(kWidth).columns.size());
    }
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_WidestTableMeasure)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_SpansAndLayout", "BM_PlainTextLayout");
    benchmark::Shutdown();
    return 0;
}
