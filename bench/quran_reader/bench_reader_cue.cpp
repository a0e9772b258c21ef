// The settled page's cue: ReaderPageCue.cueSettledPage from the call to the published cue, over
// sources that answer at once: the Quran's 6,236 verses of about 150 characters (15 of them with
// the sajda sign), a page of 15 ayahs that begin on it (one a sajda), the thumun table's 480
// entries. Once with the sajda set built for every cue (each call answers a new verse list), and
// once with the set kept for the same shared list, beside the built one as its anchor.
//   build/bench/quran_reader/bench_reader_cue

#include "bench/support/ratio_reporter.h"
#include "features/quran/reader/reader_page_cue.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sq;

namespace {

QList<VerseModel> quranLikeVerses()
{
    QList<VerseModel> verses;
    verses.reserve(6236);
    const QString word = QStringLiteral("وَٱلَّذِينَ ");
    for (int i = 0; i < 6236; ++i) {
        QString text = word.repeated(12);
        // About one sajda in four hundred verses, as in the mushaf.
        if (i % 415 == 7)
            text += QChar(0x06E9);
        verses.append(VerseModel{i / 60 + 1, i % 60 + 1, text, std::nullopt});
    }
    return verses;
}

struct CueSources
{
    QList<VerseModel> verses = quranLikeVerses();
    QList<ThumunModel> table;
    QList<LibyanAyahRegion> page;
    bool newList = false;
    int current = 0;
    std::unique_ptr<ReaderPageCue> cue;

    CueSources()
    {
        for (int id = 1; id <= 480; ++id) {
            ThumunModel t;
            t.id = id;
            t.hizb = (id - 1) / 8 + 1;
            t.juz = (id - 1) / 16 + 1;
            t.openingAyah = ThumunAyahRef{id / 5 + 1, id % 5 + 1};
            table.append(t);
        }
        // Verse 7 is the first sajda: its page holds ayahs 1:1 to 1:15.
        for (int ayah = 1; ayah <= 15; ++ayah) {
            LibyanAyahRegion r;
            r.surah = 1;
            r.ayah = ayah;
            r.page = 0;
            page.append(r);
        }
        ReaderPageCue::Ports p;
        p.mounted = [] { return true; };
        p.currentPage = [this] { return current; };
        p.overviewOpen = [] { return false; };
        p.foreground = [] { return std::optional<bool>(true); };
        p.switches = [] { return PageCueSwitches{true, true}; };
        p.pagesInView = [](int page) { return QList<int>{page}; };
        p.ayahsOnPage = [this](int number) {
            QList<LibyanAyahRegion> regions = page;
            for (LibyanAyahRegion& r : regions)
                r.page = number;
            return QtFuture::makeReadyFuture(regions);
        };
        p.initThumuns = [] { return QtFuture::makeReadyFuture(); };
        p.thumuns = [this] { return table; };
        p.allVerses = [this] {
            return QtFuture::makeReadyFuture(newList ? QList<VerseModel>(verses.begin(), verses.end()) : verses);
        };
        p.resolveChrome = [](int number) {
            return QtFuture::makeReadyFuture(MushafPageChrome{number, QStringLiteral("الفاتحة"), 1});
        };
        cue = std::make_unique<ReaderPageCue>(std::move(p));
    }

    // One settled page, until its cue is published.
    bool cueOnce()
    {
        current = current == 10 ? 11 : 10;
        cue->cueSettledPage(current);
        for (int i = 0; i < 100 && !(cue->cue() && cue->cue()->page == current); ++i)
            QCoreApplication::processEvents();
        return cue->cue() && cue->cue()->page == current && !cue->cue()->events.isEmpty();
    }
};

void cueBench(benchmark::State& state, bool newList)
{
    CueSources sources;
    sources.newList = newList;
    if (!sources.cueOnce()) {
        state.SkipWithError("no cue was published");
        return;
    }
    const int builtBefore = sources.cue->sajdaBuilds();
    for (auto _ : state) {
        if (!sources.cueOnce()) {
            state.SkipWithError("no cue was published");
            return;
        }
    }
    state.counters["sajda_builds"] = sources.cue->sajdaBuilds() - builtBefore;
}

void BM_CueSajdaSetBuilt(benchmark::State& state) { cueBench(state, true); }
void BM_CueSajdaSetKept(benchmark::State& state) { cueBench(state, false); }

} // namespace

BENCHMARK(BM_CueSajdaSetBuilt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CueSajdaSetKept)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_CueSajdaSetKept", "BM_CueSajdaSetBuilt");
    benchmark::Shutdown();
    return 0;
}
