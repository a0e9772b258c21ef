// The marks and notes list: loading 1,000 marks spread over 100 surahs into its entries (the
// marks, each surah's verses once, the page geometry, then the rows), beside reading the same
// marks alone in the same run; and the filter of one keystroke over the 1,000 entries, a colour
// and a query together; and the Markdown of every ayah marked with a note (6,214 marks) beside
// reading those marks. Goals: the load under 100 ms, a keystroke under 2 ms, the Markdown under
// 20 ms.
//   build/bench/quran_notes/bench_marks_list
// The text and the geometry come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/study/bookmarks_notes/ayah_marks_view_state.h"
#include "features/study/bookmarks_notes/mark_entries.h"
#include "features/study/bookmarks_notes/marks_markdown.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

constexpr int kMarks = 1000;
constexpr int kSurahs = 100;

struct Setup
{
    QTemporaryDir folders;
    std::unique_ptr<QuranRepository> text;
    std::unique_ptr<LibyanMushafGeometryRepository> geometry;
    std::unique_ptr<QuranNotesRepository> notes;
    QList<MarkEntry> entries;
    std::unique_ptr<QuranNotesRepository> everyAyah;
    QList<MarkdownMark> markdown;
};

Setup* setup = nullptr;

template <class T>
T wait(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return future.result();
}

void waitVoid(QFuture<void> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

AyahMarksViewState::Ports ports()
{
    AyahMarksViewState::Ports p;
    p.notes = []() -> QuranNotesRepository& { return *setup->notes; };
    p.verses = [](int surah) { return setup->text->getVersesBySurah(surah); };
    p.map = [] { return setup->geometry->map(); };
    p.surahName = [](int surah) { return u"سورة "_s + QString::number(surah); };
    p.toast = [](QQuickItem*, const ToastRequest&) {};
    return p;
}

void BM_MarksListLoad(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, setup != nullptr))
        return;
    for (auto _ : state) {
        AyahMarksViewState view(ports());
        while (view.loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (view.count() != kMarks)
            state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(view.entries().constData());
    }
    state.SetItemsProcessed(state.iterations() * kMarks);
}
BENCHMARK(BM_MarksListLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetAllMarksAlone(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, setup != nullptr))
        return;
    for (auto _ : state) {
        const QList<AyahMark> marks = wait(setup->notes->getAllMarks());
        if (marks.size() != kMarks)
            state.SkipWithError("wrong mark count");
        benchmark::DoNotOptimize(marks.constData());
    }
    state.SetItemsProcessed(state.iterations() * kMarks);
}
BENCHMARK(BM_GetAllMarksAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// One keystroke: the query grown by a letter under a colour chip.
void BM_FilterKeystroke(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, setup != nullptr))
        return;
    const QList<QString> queries{u"ا"_s, u"ال"_s, u"الل"_s, u"الله"_s};
    int i = 0;
    for (auto _ : state) {
        const QList<MarkEntry> shown = filterMarkEntries(setup->entries, queries[i++ % queries.size()], 2);
        benchmark::DoNotOptimize(shown.constData());
    }
    state.SetItemsProcessed(state.iterations() * kMarks);
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MarksMarkdownEveryAyah(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, setup != nullptr))
        return;
    for (auto _ : state) {
        const QString text = marksMarkdown(setup->markdown, std::nullopt);
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetItemsProcessed(state.iterations() * setup->markdown.size());
}
BENCHMARK(BM_MarksMarkdownEveryAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetAllMarksEveryAyah(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, setup != nullptr))
        return;
    for (auto _ : state) {
        const QList<AyahMark> marks = wait(setup->everyAyah->getAllMarks());
        benchmark::DoNotOptimize(marks.constData());
    }
    state.SetItemsProcessed(state.iterations() * setup->markdown.size());
}
BENCHMARK(BM_GetAllMarksEveryAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

bool prepare()
{
    const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
    if (!QFile::exists(root + u"/assets/data/quran.db"_s))
        return false;
    qputenv("SQ_ASSET_DIR", root.toUtf8());
    setup = new Setup;
    AppFolders::setOverrideRoot(setup->folders.path());
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    setup->text = std::make_unique<QuranRepository>();
    setup->geometry = std::make_unique<LibyanMushafGeometryRepository>();
    setup->notes = std::make_unique<QuranNotesRepository>(QDir(setup->folders.path()).filePath(u"notes.db"_s));

    // Ten marks on each of the first 100 surahs where it has them; the rest on the long ones.
    QList<std::pair<int, int>> spots;
    QHash<int, int> ayahs;
    for (int surah = 1; surah <= kSurahs; ++surah) {
        ayahs[surah] = int(wait(setup->text->getVersesBySurah(surah)).size());
        for (int ayah = 1; ayah <= std::min(10, ayahs[surah]); ++ayah)
            spots.append({surah, ayah});
    }
    for (int surah = 1; surah <= kSurahs && spots.size() < kMarks; ++surah) {
        for (int ayah = 11; ayah <= ayahs[surah] && spots.size() < kMarks; ++ayah)
            spots.append({surah, ayah});
    }
    for (qsizetype i = 0; i < spots.size(); ++i) {
        const QString note = i % 3 == 0 ? QString() : u"ملاحظة تجريبية "_s + QString::number(i);
        waitVoid(setup->notes->restoreMark(
            AyahMark{spots[i].first, spots[i].second, note, int(i % 6), qint64(1'700'000'000'000) + i}));
    }
    // Every ayah of the edition marked with a note, for the Markdown.
    setup->everyAyah = std::make_unique<QuranNotesRepository>(QDir(setup->folders.path()).filePath(u"every.db"_s));
    for (int surah = 1; surah <= 114; ++surah) {
        const QList<VerseModel> verses = wait(setup->text->getVersesBySurah(surah));
        for (const VerseModel& verse : verses) {
            const QString note = u"ملاحظة تجريبية "_s + QString::number(verse.ayahNum);
            waitVoid(setup->everyAyah->restoreMark(
                AyahMark{surah, verse.ayahNum, note, verse.ayahNum % 6, qint64(1'700'000'000'000) + verse.ayahNum}));
            setup->markdown.append(MarkdownMark{surah, QString::number(surah), verse.ayahNum, verse.textAr,
                                                verse.ayahNum, note});
        }
    }
    // The first load opens the files; the timed ones find them open, as a screen opened again does.
    AyahMarksViewState first(ports());
    while (first.loading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    setup->entries = first.entries();
    std::printf("%d marks over %d surahs; %d with a page\n", int(setup->entries.size()), kSurahs,
                int(std::count_if(setup->entries.cbegin(), setup->entries.cend(), [](const MarkEntry& e) { return e.page.has_value(); })));
    return setup->entries.size() == kMarks;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare())
        std::printf("no sample assets: build them or set SQ_ASSET_DIR\n");
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_MarksListLoad/real_time", "BM_GetAllMarksAlone/real_time");
    reporter.printRatio("BM_MarksMarkdownEveryAyah/real_time", "BM_GetAllMarksEveryAyah/real_time");
    benchmark::Shutdown();
    return 0;
}
