// The tray tafsir's work on every ayah it shows once the surah's entries are read: the
// blocks holding the ayah and its passage (range and the ayah's part by the quoted openings)
// over a surah of 286 entries sharing passages three by three, beside the bare block merging
// of the same entries (its anchor; goal: the passage within 10 ms, so a swipe shows it in the
// next frames); and the compact head's chips width of nine titles shaped in one line (goal:
// 50 µs a build).
// Run: build/bench/tafsir_content/bench_tray_tafsir
#include "data/tafsir/tafsir_content.h"
#include "features/quran/study/study_tafsir_card.h"
#include "features/quran/study/study_tafsir_content.h"

#include <benchmark/benchmark.h>

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>

using namespace sq;

namespace {

constexpr int kSurah = 2;
constexpr int kAyahs = 286;

QString words(int n, int count)
{
    QString text = QStringLiteral("عيّنة: ");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("كلمة%1 ").arg(QChar(0x0660 + (n + i) % 10));
    return text;
}

// Runs of three ayahs share one passage that quotes each ayah's opening before its part.
QList<TafsirAyah> surahEntries()
{
    QList<TafsirAyah> entries;
    for (int a = 1; a <= kAyahs; ++a) {
        const int head = a - (a - 1) % 3;
        QString passage;
        for (int k = head; k < head + 3; ++k)
            passage += QStringLiteral("قوله: ﴿بداية%1 ثانية﴾ ").arg(QChar(0x0628 + k % 20)) + words(k, 80);
        entries.append(TafsirAyah{TafsirAyah::defaultId(kSurah, a), kSurah, a, passage});
    }
    return entries;
}

QHash<int, QString> surahVerses()
{
    QHash<int, QString> verses;
    for (int a = 1; a <= kAyahs; ++a)
        verses.insert(a, QStringLiteral("بداية%1 ثانية وما بعدها").arg(QChar(0x0628 + a % 20)));
    return verses;
}

void mergeSurahAnchor(benchmark::State& state)
{
    const QList<TafsirAyah> entries = surahEntries();
    for (auto _ : state)
        benchmark::DoNotOptimize(tafsirBlocks(entries));
}
BENCHMARK(mergeSurahAnchor)->Unit(benchmark::kMicrosecond);

void passageOfTheNextAyah(benchmark::State& state)
{
    const QList<TafsirAyah> entries = surahEntries();
    const QHash<int, QString> verses = surahVerses();
    int ayah = 200;
    for (auto _ : state) {
        const TrayStudyRequest request{kSurah, ayah, {ayah}};
        benchmark::DoNotOptimize(trayTafsirPassage(trayTafsirBlocks(entries, kSurah, {ayah}), request, verses));
        ayah = ayah == 280 ? 200 : ayah + 1;
    }
}
BENCHMARK(passageOfTheNextAyah)->Unit(benchmark::kMicrosecond);

void chipsWidthOfNineTitles(benchmark::State& state)
{
    QVariantList books;
    for (int i = 0; i < 9; ++i)
        books << QVariantMap{{QStringLiteral("id"), QString::number(i)},
                             {QStringLiteral("title"), QStringLiteral("تفسير الكتاب رقم %1").arg(i)}};
    for (auto _ : state)
        benchmark::DoNotOptimize(StudyTafsirRules::chipsWidth(books, QStringLiteral("3"), 1.0));
}
BENCHMARK(chipsWidthOfNineTitles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
