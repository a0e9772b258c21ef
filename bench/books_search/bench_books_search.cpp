// The endowment book's whole-book search over the largest sample book.
// - A keystroke: AwqafBook::search of each prefix of two to six letters of a few queries
//   typed one letter at a time, the corpus already made (the goal: at most 5 ms), beside the
//   anchor, QString::indexOf of the same prefix over the same unfolded texts (no folding, no
//   snippets), in the same run.
// - The first search: the corpus made (every title, block and footnote, each folded) and
//   searched once, beside a keystroke.
//   build/bench/books_search/bench_books_search

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "features/books/model/awqaf_book.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kLargest = u"assets/data/library/awqaf/nuzha_l4"_s;

std::shared_ptr<const AwqafBook> theBook()
{
    static const std::shared_ptr<const AwqafBook> book = [] {
        auto loading = AwqafBook::load(kLargest);
        if (!bench::waitFor([&loading] { return loading.isFinished(); }) || loading.resultCount() == 0)
            return std::shared_ptr<const AwqafBook>();
        return loading.result();
    }();
    return book;
}

// Every prefix of two letters or more of the queries, as a reader types them: Arabic words
// of the Quran text (with its marks in the book), and a word of the footnotes' translation.
const QStringList& keystrokes()
{
    static const QStringList typed = [] {
        QStringList out;
        for (const QString& query : {u"رحمن"_s, u"الذين"_s, u"سماوات"_s, u"قالوا"_s, u"موسى"_s, u"guds"_s}) {
            for (qsizetype n = 2; n <= query.size(); ++n)
                out.append(query.left(n));
        }
        return out;
    }();
    return typed;
}

void BM_SearchAKeystroke(benchmark::State& state)
{
    const auto book = theBook();
    if (!book) {
        state.SkipWithError("no sample book");
        return;
    }
    book->search(u"رحمن"_s); // the corpus made first
    const QStringList& typed = keystrokes();
    qsizetype at = 0;
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<BookSearchHit> found = book->search(typed.at(at));
        hits += found.size();
        benchmark::DoNotOptimize(found);
        at = (at + 1) % typed.size();
    }
    state.counters["hits per keystroke"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_SearchAKeystroke)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_IndexOfAKeystroke(benchmark::State& state)
{
    const auto book = theBook();
    if (!book) {
        state.SkipWithError("no sample book");
        return;
    }
    const BookSearchCorpus corpus(*book);
    const QStringList& typed = keystrokes();
    qsizetype at = 0;
    for (auto _ : state) {
        int found = 0;
        for (const BookSearchCorpus::Entry& entry : corpus.entries()) {
            if (entry.text.indexOf(typed.at(at)) >= 0 && ++found == BookSearchCorpus::kMaxHits)
                break;
        }
        benchmark::DoNotOptimize(found);
        at = (at + 1) % typed.size();
    }
    state.counters["entries"] = double(corpus.entries().size());
}
BENCHMARK(BM_IndexOfAKeystroke)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FirstSearch(benchmark::State& state)
{
    const auto book = theBook();
    if (!book) {
        state.SkipWithError("no sample book");
        return;
    }
    for (auto _ : state) {
        // What the book's first search does: the corpus made, then searched.
        const BookSearchCorpus corpus(*book);
        benchmark::DoNotOptimize(corpus.search(*book, u"رح"_s));
    }
}
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    qputenv("SQ_TEST_MODE", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_SearchAKeystroke/min_time:1.000", "BM_IndexOfAKeystroke/min_time:1.000");
    reporter.printRatio("BM_FirstSearch/iterations:10", "BM_SearchAKeystroke/min_time:1.000");
    const auto keystroke = reporter.realTimes.find("BM_SearchAKeystroke/min_time:1.000");
    if (keystroke != reporter.realTimes.end())
        std::printf("goal: a keystroke within 5 ms: %s\n", keystroke->second <= 5.0 ? "met" : "missed");
    benchmark::Shutdown();
    return 0;
}
