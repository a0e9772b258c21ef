// The compact first card's build, beside an anchor measured in the same run:
// - card 0 of a tray build: every tool's row, the compact rows of the eight and of the rest,
//   and the columns, scale cap and tile heights with the title widths already shaped (the
//   widths are cached per text and scale, so a build after the first shapes nothing);
// - one QFontMetricsF advance of the eight titles joined (what a single measure costs).
//   QT_QPA_PLATFORM=offscreen build/bench/quran_tray/bench_tray_tools

#include "bench/support/ratio_reporter.h"
#include "features/quran/tray/tray_eight_card_layout.h"
#include "features/quran/tray/tray_tool_rows.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace sq;

TrayToolStudy trayBenchStudy()
{
    TrayToolStudy s;
    s.tafsirBooks = 4;
    s.translationText = true;
    s.soundAsbabText = true;
    s.asbabBookAuthors = {QStringLiteral("أ"), QStringLiteral("ب")};
    s.irabText = true;
    s.similarAyahs = 3;
    s.surahInfo = true;
    s.surahName = QStringLiteral("البقرة");
    s.meaningWords = 5;
    s.sarfBooks = {QStringLiteral("ج")};
    s.balaghaTalks = {false, true};
    s.topics = 2;
    s.waqafatTalks = {false, false, false};
    s.qiraatWords = 4;
    s.ahkamTalks = {false};
    s.corpusWords = 12;
    s.sayingsInstalled = true;
    s.sayings = 7;
    return s;
}

void BM_BuildCompactFirstCard(benchmark::State& state)
{
    const TrayToolStudy study = trayBenchStudy();
    const TrayRowInk ink = currentTrayRowInk();
    const TrayToolPrefs prefs;
    TrayTitleWidths widths;
    TrayEightRoom room;
    room.height = 420;
    for (auto _ : state) {
        const QList<TrayToolRow> rows = trayToolRows(study, ink);
        QStringList eightTitles;
        QStringList allTitles;
        for (TrayTool tool : trayEightTools(prefs)) {
            if (const auto row = trayCompactRow(tool, rows, true, ink)) {
                eightTitles << row->row.title;
                allTitles << row->row.title;
            }
        }
        for (const TrayToolGroup& group : trayRestOfEight(prefs)) {
            for (TrayTool tool : group.tools) {
                if (const auto row = trayCompactRow(tool, rows, true, ink))
                    allTitles << row->row.title;
            }
        }
        const TrayEightLayout layout = layOutTrayEightCard(380, eightTitles, allTitles, 1.0, room, widths);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_BuildCompactFirstCard)->UseRealTime();

void BM_FontMetricsAdvanceOfTheTitles(benchmark::State& state)
{
    QStringList titles;
    for (TrayTool tool : trayEightTools(TrayToolPrefs{}))
        titles << trayToolLabel(tool);
    const QString joined = titles.join(QLatin1Char(' '));
    QFont font(QStringLiteral("ThmanyahSans"));
    font.setPointSizeF(12.5 * 72.0 / 96.0);
    for (auto _ : state) {
        // A new metrics object each time, as a build without a cache would make.
        const QFontMetricsF metrics(font);
        benchmark::DoNotOptimize(metrics.horizontalAdvance(joined));
    }
}
BENCHMARK(BM_FontMetricsAdvanceOfTheTitles)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_BuildCompactFirstCard/real_time", "BM_FontMetricsAdvanceOfTheTitles/real_time");
    benchmark::Shutdown();
}
