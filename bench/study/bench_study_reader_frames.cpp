// The first frames of the full-screen study readers, timed by Qt Quick's own frame signals
// from the screen's creation to its first swapped frame: the surah information screen over
// the longest sample record, and the card reader with twenty sections (a heading, three typed
// lines and a source each). Beside them, as the anchor measured in the same run, a plain
// column of twenty typed Arabic lines (as bench/quran_word_study's BM_PlainColumnFirstFrame,
// the anchor of BM_CardFirstFrame). Goal: each screen's first frame under 33 ms. Then a notes
// list of forty study notes (place chips, quoted rich text, link rows) in a scrolling card 420
// wide: its first frame, and the frames of a scroll 40 pixels a step (goal: under 16.7 ms).
// Last, a memorisation group of twelve places: its read (the surah names and the twelve verses,
// one after another) beside the verses of its twelve surahs read whole, and the first frame of
// its view 420 wide as the sheet opens (goal: under 33 ms), and the frame that brings its
// printed ayahs.
//   build/bench/study/bench_study_reader_frames
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or
// Qt Quick's default one (under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/mushaf_word_store.h"
#include "data/quran/quran_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/study/surah_info/surah_info_text.h"
#include "features/study/tanzil/tanzil_group_state.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace sq;

namespace {

using bench::rendererName;
using bench::spin;
using bench::waitFor;

const char* const kWindow = R"(import QtQuick
import Qirfa.Theme
Window { width: 1280; height: 860; visible: true; color: AppColors.background })";

const char* const kSurahScreen = R"(import QtQuick
import Qirfa.Study
SurahInfoScreen { width: 1280; height: 860 })";

const char* const kCardReader = R"(import QtQuick
import Qirfa.Study
AyahCardReaderScreen { width: 1280; height: 860; title: "البطاقة"; surah: 2; ayah: 254; icon: 0xF518
    ayahText: "ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلْحَىُّ ٱلْقَيُّومُ" })";

const char* const kPlainColumn = R"(import QtQuick
import Qirfa.Theme
Column { width: 1280; spacing: 8
    Repeater { model: 20
        Text { width: parent.width; wrapMode: Text.Wrap; color: AppColors.textPrimary
            font.pixelSize: 16; text: "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ · الْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ " + index } } })";

const char* const kNotesList = R"(import QtQuick
import Qirfa.Theme
import Qirfa.Study
Flickable { id: flick; width: 420; height: 860; contentHeight: list.implicitHeight
    property alias items: list.items
    Rectangle { width: 420; height: list.implicitHeight; color: AppColors.card }
    StudyNotesList { id: list; width: 420; surah: 2; hereAyahs: [8]
        surahName: s => s === 2 ? "البقرة" : "آل عمران"; footer: "عيّنة" } })";

const char* const kTanzilView = R"(import QtQuick
import Qirfa.Theme
import Qirfa.Study
Rectangle { width: 420; height: 860; color: AppColors.card
    property alias group: view.group
    TanzilGroupView { id: view; x: 16; width: 388; hereSurah: 4; hereAyah: 3 } })";

// Twelve places, one ayah each in surahs 2 to 13, two of its words marked.
TanzilGroup twelvePlaces()
{
    TanzilGroup group;
    group.id = 1;
    group.n = 12;
    group.b = QStringLiteral("عيّنة: سطر أول\nعيّنة: سطر ثان");
    for (int surah = 2; surah <= 13; ++surah)
        group.places << TanzilPlace{surah, 3, 0, 3, 0, {{3, 1}, {3, 2}}};
    return group;
}

// Forty notes as the tray hands them: a kicker on every fourth, a title, a quotation in the
// text, two places (one holding the tray's ayah) and a link.
QVariantList fortyNotes()
{
    const QString line = QStringLiteral("عيّنة: {الْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ} ثم نص الملاحظة يمضي على سطرين أو ثلاثة في البطاقة.");
    QVariantList notes;
    for (int i = 0; i < 40; ++i) {
        const QVariantList places{QVariantMap{{QStringLiteral("surah"), 2}, {QStringLiteral("from"), 8}, {QStringLiteral("to"), 9}},
                                  QVariantMap{{QStringLiteral("surah"), 3}, {QStringLiteral("from"), i + 1}, {QStringLiteral("to"), i + 2}}};
        const QVariantList media{QVariantMap{{QStringLiteral("type"), QStringLiteral("website")},
                                             {QStringLiteral("url"), QStringLiteral("https://example.org/%1").arg(i)},
                                             {QStringLiteral("openUrl"), QStringLiteral("https://example.org/%1").arg(i)}}};
        notes << QVariantMap{{QStringLiteral("heading"), i % 4 == 0 ? QVariant(QStringLiteral("عيّنة: تنبيه")) : QVariant()},
                             {QStringLiteral("title"), QStringLiteral("عيّنة: ملاحظة %1").arg(i + 1)},
                             {QStringLiteral("text"), line + u'\n' + line},
                             {QStringLiteral("source"), QStringLiteral("عيّنة")},
                             {QStringLiteral("media"), media},
                             {QStringLiteral("places"), places}};
    }
    return notes;
}

QVariantList twentySections()
{
    const QString line = QStringLiteral("بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ · الْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ");
    QVariantList sections;
    for (int i = 1; i <= 20; ++i) {
        sections << QVariantMap{{QStringLiteral("body"), line + u'\n' + line + u'\n' + line},
                                {QStringLiteral("heading"), QStringLiteral("قسم %1").arg(i)},
                                {QStringLiteral("source"), QStringLiteral("عيّنة")}};
    }
    return sections;
}

// The facts of the sample record with the longest texts.
QVariantMap longestFacts()
{
    VererivoruExtrasRepository extras;
    QVariantMap facts;
    qsizetype longest = -1;
    for (int surah = 1; surah <= 114; ++surah) {
        QFuture<std::optional<SurahInfo>> info = extras.surahInfo(surah);
        waitFor([&] { return info.isFinished(); }, 60000);
        if (!info.resultCount() || !info.result())
            continue;
        qsizetype length = 0;
        for (const SurahInfoSection& section : surahInfoSections(*info.result()))
            length += section.text.size();
        if (length > longest) {
            longest = length;
            facts = {{QStringLiteral("surah"), surah}, {QStringLiteral("name"), QString::number(surah)},
                     {QStringLiteral("info"), info.result()->toMap()}};
        }
    }
    std::printf("longest record: surah %d, %lld units\n", facts.value(QStringLiteral("surah")).toInt(),
                static_cast<long long>(longest));
    return facts;
}

struct Stage
{
    testing::TempAppFolders folders;
    QQmlEngine qml;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQmlComponent surah{&qml};
    QQmlComponent card{&qml};
    QQmlComponent plain{&qml};
    QQmlComponent notes{&qml};
    QQmlComponent tanzil{&qml};
    QVariantMap facts;
    QVariantList sections = twentySections();

    Stage()
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        SettingsController::ensureRegistered();
        ServiceRegistry& r = ServiceRegistry::global();
        r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
        r.lazyPut<MushafWordRepository>([] { return std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()); });
        r.lazyPut<MushafInkRepository>([&r] { return std::make_unique<MushafInkRepository>(r.find<MushafWordRepository>()); });
        setNumeralsUseEastern(true);
        publishGalleryPalette(false);
        facts = longestFacts();
        qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent window_(&qml);
        window_.setData(QByteArray(kWindow), QUrl(QStringLiteral("bench_window.qml")));
        root.reset(window_.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(window_.errorString()));
            return;
        }
        surah.setData(QByteArray(kSurahScreen), QUrl(QStringLiteral("bench_surah.qml")));
        card.setData(QByteArray(kCardReader), QUrl(QStringLiteral("bench_card.qml")));
        plain.setData(QByteArray(kPlainColumn), QUrl(QStringLiteral("bench_plain.qml")));
        notes.setData(QByteArray(kNotesList), QUrl(QStringLiteral("bench_notes.qml")));
        tanzil.setData(QByteArray(kTanzilView), QUrl(QStringLiteral("bench_tanzil.qml")));
        for (QQmlComponent* c : {&surah, &card, &plain, &notes, &tanzil}) {
            if (c->isError())
                std::fprintf(stderr, "%s\n", qPrintable(c->errorString()));
        }
        waitFor([this] { return window->isExposed(); }, 5000);
        spin(300);
    }
    bool ready() const
    {
        return window && surah.isReady() && card.isReady() && plain.isReady() && notes.isReady() && tanzil.isReady()
               && !facts.isEmpty();
    }

    std::unique_ptr<QQuickItem> make(QQmlComponent& component, const QVariantMap& properties)
    {
        std::unique_ptr<QQuickItem> item(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties, qml.rootContext())));
        if (item)
            item->setParentItem(window->contentItem());
        return item;
    }
};

std::unique_ptr<Stage> g_stage;

Stage& stage()
{
    if (!g_stage)
        g_stage = std::make_unique<Stage>();
    return *g_stage;
}

// Seconds from `since` to the next swapped frame (< 0: none came).
double untilFrame(QQuickWindow* window, const QElapsedTimer& since)
{
    double at = -1;
    const QMetaObject::Connection c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (at < 0)
            at = double(since.nsecsElapsed()) / 1e9;
    });
    window->requestUpdate();
    waitFor([&] { return at >= 0; }, 10000);
    QObject::disconnect(c);
    return at;
}

void runFirstFrame(benchmark::State& state, QQmlComponent Stage::*component, const QVariantMap& properties)
{
    Stage& s = stage();
    if (!s.ready()) {
        state.SkipWithError("the screens did not load (build the assets)");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        std::unique_ptr<QQuickItem> item = s.make(s.*component, properties);
        const double seconds = item ? untilFrame(s.window, since) : -1;
        item.reset();
        spin(20);
        if (seconds < 0) {
            state.SkipWithError("no frame came");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_PlainColumnFirstFrame(benchmark::State& state) { runFirstFrame(state, &Stage::plain, {}); }
void BM_SurahInfoScreenFirstFrame(benchmark::State& state)
{
    runFirstFrame(state, &Stage::surah, {{QStringLiteral("facts"), stage().facts}});
}
void BM_CardReaderFirstFrame(benchmark::State& state)
{
    runFirstFrame(state, &Stage::card, {{QStringLiteral("sections"), stage().sections}});
}

void BM_NotesListFirstFrame(benchmark::State& state)
{
    runFirstFrame(state, &Stage::notes, {{QStringLiteral("items"), fortyNotes()}});
}

// One list, scrolled 40 pixels a frame down to its end and back up.
void BM_NotesListScrollFrame(benchmark::State& state)
{
    Stage& s = stage();
    if (!s.ready()) {
        state.SkipWithError("the screens did not load (build the assets)");
        return;
    }
    std::unique_ptr<QQuickItem> list = s.make(s.notes, {{QStringLiteral("items"), fortyNotes()}});
    if (!list) {
        state.SkipWithError("the list did not load");
        return;
    }
    QElapsedTimer first;
    first.start();
    untilFrame(s.window, first);
    const double end = std::max(0.0, list->property("contentHeight").toDouble() - list->height());
    double y = 0;
    double step = 40;
    for (auto _ : state) {
        if (y + step > end || y + step < 0)
            step = -step;
        y += step;
        QElapsedTimer since;
        since.start();
        list->setProperty("contentY", y);
        const double seconds = untilFrame(s.window, since);
        if (seconds < 0) {
            state.SkipWithError("no frame came");
            break;
        }
        state.SetIterationTime(seconds);
    }
    list.reset();
    spin(20);
}

// The anchor of the group's read: the verses of its twelve surahs, each surah read whole.
void BM_VersesOfTwelveSurahs(benchmark::State& state)
{
    Stage& s = stage();
    QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>();
    if (!s.ready() || !quran) {
        state.SkipWithError("the Quran text did not load (build the assets)");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        qsizetype verses = 0;
        for (const TanzilPlace& place : twelvePlaces().places) {
            QFuture<QList<VerseModel>> read = quran->getVersesBySurah(place.surah);
            waitFor([&] { return read.isFinished(); }, 10000);
            verses += read.resultCount() ? read.result().size() : 0;
        }
        state.SetIterationTime(double(since.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(verses);
    }
}

// A group set on a new state until its places come with their verses (the printed words, read
// by the view afterwards, left out).
void BM_TanzilGroupRead(benchmark::State& state)
{
    Stage& s = stage();
    if (!s.ready() || !ServiceRegistry::global().tryFind<QuranRepository>()) {
        state.SkipWithError("the Quran text did not load (build the assets)");
        return;
    }
    TanzilGroupState::Ports ports = TanzilGroupState::appPorts();
    ports.loadPrinted = nullptr;
    const QVariantMap group = twelvePlaces().toMap();
    for (auto _ : state) {
        TanzilGroupState groupState(ports);
        QElapsedTimer since;
        since.start();
        groupState.setGroup(group);
        const bool read = waitFor([&] { return groupState.words().size() == 12; }, 10000);
        const double seconds = double(since.nsecsElapsed()) / 1e9;
        if (!read) {
            state.SkipWithError("the group's verses were not read");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_TanzilSheetFirstFrame(benchmark::State& state)
{
    runFirstFrame(state, &Stage::tanzil, {{QStringLiteral("group"), twelvePlaces().toMap()}});
}

// Visible items of that name in the item tree (a repeater's items are not QObject children).
qsizetype shownItems(const QQuickItem* item, const char* name)
{
    if (!item->isVisible())
        return 0;
    qsizetype shown = item->objectName() == QLatin1String(name) ? 1 : 0;
    for (const QQuickItem* child : item->childItems())
        shown += shownItems(child, name);
    return shown;
}

// The same view until the frame that shows its twelve printed ayahs, which the view makes
// after its first frame (no goal: the typed words stand until then).
void BM_TanzilSheetPrintedFrame(benchmark::State& state)
{
    Stage& s = stage();
    if (!s.ready()) {
        state.SkipWithError("the screens did not load (build the assets)");
        return;
    }
    const QVariantMap properties{{QStringLiteral("group"), twelvePlaces().toMap()}};
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        std::unique_ptr<QQuickItem> item = s.make(s.tanzil, properties);
        const bool made = item && waitFor([&] { return shownItems(item.get(), "tanzilPrintedAyah") == 12; }, 20000);
        const double seconds = made ? untilFrame(s.window, since) : -1;
        item.reset();
        spin(20);
        if (seconds < 0) {
            state.SkipWithError("the printed ayahs did not come");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(BM_PlainColumnFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurahInfoScreenFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardReaderFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesListFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesListScrollFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersesOfTwelveSurahs)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TanzilGroupRead)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TanzilSheetFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TanzilSheetPrintedFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    if (stage().window)
        std::printf("renderer: %s\n", rendererName(stage().window));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* ours : {"BM_SurahInfoScreenFirstFrame/iterations:30/manual_time",
                             "BM_CardReaderFirstFrame/iterations:30/manual_time",
                             "BM_NotesListFirstFrame/iterations:30/manual_time",
                             "BM_TanzilSheetFirstFrame/iterations:30/manual_time",
                             "BM_TanzilSheetPrintedFrame/iterations:30/manual_time"})
        reporter.printRatio(ours, "BM_PlainColumnFirstFrame/iterations:30/manual_time");
    reporter.printRatio("BM_NotesListScrollFrame/iterations:200/manual_time", "BM_PlainColumnFirstFrame/iterations:30/manual_time");
    reporter.printRatio("BM_TanzilGroupRead/iterations:30/manual_time", "BM_VersesOfTwelveSurahs/iterations:30/manual_time");
    benchmark::Shutdown();
    g_stage.reset();
    return 0;
}
