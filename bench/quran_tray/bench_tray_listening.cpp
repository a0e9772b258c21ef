// Frame times of the tray while its ayah is recited (a dock on a 700 × 900 window whose room the
// window plans as the reader's leaf does, the software renderer, a playback service over a
// scripted player): one position report 50 ms on, then the frame it leads to, from the report to
// the swapped buffer,
// - with the listening card shown (its progress bar and clock follow every report; a tafsir
//   voice offered, so its side switch shows),
// - with the compact tray docked on a phone's 400 × 860 window, its first card the eight tools
//   once the tray has fitted its height to them,
// - beside the same reports with the first card shown on the 700 × 900 window (the anchor: the
//   rail and the card follow only coarse changes, so a report changes nothing on screen),
// - and last, with the card's tafsir side shown while a tafsir voice explains the passage that
//   holds the tray's ayah (its bar and clock follow every report), beside the recitation side.
//   build/bench/quran_tray/bench_tray_listening
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "bench/quran_tray/tray_bench_room.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/tafsir_audio/tafsir_voice.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace sq;

namespace {

constexpr int kAyahs = 285;
// Ayahs of 20 s: both runs of 120 reports (6 s each) stay inside the ayah.
constexpr qint64 kAyahMs = 20000;
// The recited ayah, which the tray shows: reports inside it change the position only.
constexpr int kAyah = 101;

// The window and its recited ayah's line (%1 × %2, the line from %3 to %4 across at %5).
const char* const kTrayWindow = R"(import QtQuick
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
Window {
    width: %1; height: %2; visible: true
    Rectangle { anchors.fill: parent; color: "#f6efe0" }
    AyahActionCarouselOverlay {
        id: tray
        objectName: "tray"
        anchors.fill: parent
        windowSize: Qt.size(%1, %2)
        anchorRect: Qt.rect((%3 + %4) / 2 - 26, %5 + 15 - 26, 52, 52)
        ayahLineRects: [Qt.rect(%3, %5, %4 - %3, 30)]
        surah: 2; ayah: 101; surahName: "البقرة"
        ayahText: "وَلَمَّا جَآءَهُمۡ رَسُولٞ مِّنۡ عِندِ ٱللَّهِ مُصَدِّقٞ لِّمَا مَعَهُمۡ"
    }
})";

struct WindowShape
{
    int width;
    int height;
    int lineLeft;
    int lineRight;
    int lineTop;
};

constexpr WindowShape kDesk{700, 900, 28, 672, 765};
constexpr WindowShape kPhone{400, 860, 16, 384, 720};

// The playback service, made once: the registry holds it unowned to the end of the process.
testing::AudioServiceRig* audioRig()
{
    static testing::AudioServiceRig* rig = [] {
        auto* made = new testing::AudioServiceRig();
        made->timings.surahs.insert(2, testing::evenTimings(2, kAyahs, 500, kAyahMs - 200, 200));
        made->player->defaultDuration = std::chrono::milliseconds(kAyahs * kAyahMs + 1000);
        ServiceRegistry::global().putUnowned<QuranAudioService>(*made->service);
        SettingsController::ensureRegistered();
        return made;
    }();
    return rig;
}

struct Listening
{
    testing::AudioServiceRig* rig = nullptr;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQuickItem* tray = nullptr;
    QObject* overlay = nullptr;
    qint64 at = 0;
    bool nudged = false;

    bool load(const WindowShape& shape)
    {
        rig = audioRig();
        if (!rig->state().ayahOrZero()) {
            QFuture<void> played = rig->service->playSurah(2);
            bench::waitFor([&] { return played.isFinished(); }, 5000);
        }
        at = firstReport();
        rig->player->tick(std::chrono::milliseconds(at));
        bench::spin(50);

        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        const QString source = QString::fromUtf8(kTrayWindow)
                                   .arg(shape.width)
                                   .arg(shape.height)
                                   .arg(shape.lineLeft)
                                   .arg(shape.lineRight)
                                   .arg(shape.lineTop);
        component.setData(source.toUtf8(), QUrl(QStringLiteral("bench.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        tray = window->findChild<QQuickItem*>(QStringLiteral("tray"));
        const QRectF line(shape.lineLeft, shape.lineTop, shape.lineRight - shape.lineLeft, 30);
        const QRectF anchor(line.center().x() - 26, line.center().y() - 26, 52, 52);
        if (!bench::planTrayRoom(tray, QSizeF(shape.width, shape.height), {QVariant(line)}, anchor))
            return false;
        bench::waitFor([&] { return tray && tray->property("presence").toDouble() >= 1; }, 5000);
        overlay = tray ? tray->property("overlay").value<QObject*>() : nullptr;
        bench::spin(300);
        return overlay != nullptr && rig->state().ayahOrZero() == kAyah;
    }

    // Shows the card and waits until the carousel has settled on it.
    void showCard(int card)
    {
        QMetaObject::invokeMethod(overlay, "openCard", Q_ARG(int, card));
        bench::waitFor([&] { return overlay->property("cardIndex").toInt() == card; }, 5000);
        bench::spin(400);
    }

    static qint64 firstReport() { return 500 + (kAyah - 1) * kAyahMs + 100; }

    // One report 50 ms on (back to the ayah's start near its end), then its frame.
    double reportAndFrame()
    {
        const qint64 first = firstReport();
        at = at + 50 < first + kAyahMs - 500 ? at + 50 : first;
        bool swapped = false;
        const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
        QElapsedTimer clock;
        clock.start();
        rig->player->tick(std::chrono::milliseconds(at));
        // The same nudge in both cases, so each report leads to a drawn frame.
        nudged = !nudged;
        tray->setOpacity(nudged ? 0.999 : 1.0);
        window->requestUpdate();
        bench::waitFor([&] { return swapped; }, 5000);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        QObject::disconnect(c);
        return seconds;
    }
};

// An item anywhere under `root` by its object name, through the visual tree (the carousel's
// pages are no QObject children of the window).
QQuickItem* itemNamed(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    return nullptr;
}

// Opens the audio tool's card, the listening card, and waits until the carousel has settled
// on it and its state follows the reports (a jump may wait for a frame, so the carousel's
// index is read only then); false when it does not come.
bool openListeningCard(Listening* l)
{
    QMetaObject::invokeMethod(l->overlay, "openTool", Q_ARG(int, 1));
    const auto current = [l] {
        QQuickItem* card = itemNamed(l->window->contentItem(), QStringLiteral("trayListenHead"));
        while (card && !card->property("listen").value<QObject*>())
            card = card->parentItem();
        QObject* listen = card ? card->property("listen").value<QObject*>() : nullptr;
        return listen && listen->property("shown").toBool()
            && l->overlay->property("cardIndex").toInt() == card->property("page").toInt();
    };
    if (!bench::waitFor(current, 5000))
        return false;
    l->showCard(l->overlay->property("cardIndex").toInt());
    return true;
}

std::unique_ptr<Listening> g_listening;
std::unique_ptr<Listening> g_phone;

// The fixture of a window's shape, made on first use; only its window is shown while it runs.
Listening* fixture(std::unique_ptr<Listening>& made, std::unique_ptr<Listening>& other, const WindowShape& shape)
{
    if (other && other->window)
        other->window->setVisible(false);
    if (!made) {
        made = std::make_unique<Listening>();
        if (!made->load(shape))
            std::fprintf(stderr, "the tray or the recitation did not start\n");
    }
    if (made->window)
        made->window->setVisible(true);
    return made->overlay ? made.get() : nullptr;
}

Listening* listening()
{
    return fixture(g_listening, g_phone, kDesk);
}

void runFrames(benchmark::State& state, int card, Listening* l = listening())
{
    if (!l) {
        state.SkipWithError("the tray did not load");
        return;
    }
    l->showCard(card);
    for (auto _ : state)
        state.SetIterationTime(l->reportAndFrame());
}

void BM_TrayReportFrameFirstCard(benchmark::State& state)
{
    runFrames(state, 0);
}

TafsirAudioController* tafsirAudio(testing::AudioServiceRig& rig);

void BM_TrayReportFrameListeningCard(benchmark::State& state)
{
    Listening* l = listening();
    if (!l) {
        state.SkipWithError("the tray did not load");
        return;
    }
    // A tafsir voice offered, as the program offers one: the card shows its side switch over
    // the recitation side too, so that the two sides differ by their panels alone.
    if (!tafsirAudio(*l->rig)) {
        state.SkipWithError("tafsir audio did not load");
        return;
    }
    if (!openListeningCard(l) || !itemNamed(l->window->contentItem(), QStringLiteral("trayListenPanel"))) {
        state.SkipWithError("the listening card was not shown");
        return;
    }
    const auto clockText = [l] {
        QQuickItem* clock = itemNamed(l->window->contentItem(), QStringLiteral("trayListenClock"));
        return clock ? clock->property("text").toString() : QString();
    };
    // Untimed reports until the card's clock follows them, or the figure measures nothing.
    const QString before = clockText();
    bool follows = false;
    for (int i = 0; i < 60 && !follows; ++i) {
        l->reportAndFrame();
        follows = !clockText().isEmpty() && clockText() != before;
    }
    if (!follows) {
        state.SkipWithError("the listening card's clock did not follow the reports");
        return;
    }
    runFrames(state, l->overlay->property("cardIndex").toInt());
}

void BM_TrayReportFrameDockedEightCard(benchmark::State& state)
{
    Listening* l = fixture(g_phone, g_listening, kPhone);
    if (!l) {
        state.SkipWithError("the phone's tray did not load");
        return;
    }
    l->showCard(0);
    // The eight tools' card has handed in its measure and the dock has taken its height.
    const auto fitted = [l] {
        return l->overlay->property("docked").toBool() && l->overlay->property("heldHeight").isValid()
            && itemNamed(l->window->contentItem(), QStringLiteral("trayEightGrid")) != nullptr;
    };
    if (!bench::waitFor(fitted, 5000)) {
        state.SkipWithError("the compact tray did not dock fitted to the eight tools");
        return;
    }
    bench::spin(400);
    runFrames(state, 0, l);
}

// Tafsir audio over the same engine, a voice whose timings of surah 2 start at its first ayah
// (a timing file holds the passages in order from there): ayahs 1–99 in the first 400 s, then
// the passage 100–102 that holds the tray's ayah, recited to 1000 s and explained to the end;
// made once, as the engine is.
TafsirAudioController* tafsirAudio(testing::AudioServiceRig& rig)
{
    static TafsirAudioController* made = [&rig]() -> TafsirAudioController* {
        static QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("root"));
        QDir().mkpath(root + QStringLiteral("/tafsir_bench"));
        QFile timings(root + QStringLiteral("/tafsir_bench/002.json"));
        if (!timings.open(QIODevice::WriteOnly))
            return nullptr;
        timings.write(R"({"groups":[{"fromAyah":1,"toAyah":99,"reciteStart":0,"reciteEnd":200000,)"
                      R"("tafsirStart":200000,"tafsirEnd":400000},)"
                      R"({"fromAyah":100,"toAyah":102,"reciteStart":400000,"reciteEnd":1000000,)"
                      R"("tafsirStart":1000000,"tafsirEnd":5700000}]})");
        timings.close();
        TafsirAudioController::Options options;
        options.root = [root] { return root; };
        // A closed loopback port: the catalogue's refresh fails at once and the adopted one stays.
        options.audio.audioHost = QUrl(QStringLiteral("http://127.0.0.1:9/"));
        TafsirAudioController& controller = ServiceRegistry::global().put(
            std::make_unique<TafsirAudioController>(*rig.service, *rig.provider, std::move(options)));
        TafsirVoice voice;
        voice.id = QStringLiteral("tafsir_bench");
        voice.name = QStringLiteral("صوت العيّنة");
        voice.server = QStringLiteral("http://127.0.0.1:9/a/");
        voice.timings = QStringLiteral("http://127.0.0.1:9/t/");
        TafsirAudioCatalog catalog;
        catalog.voices = {voice};
        catalog.loaded = true;
        controller.audio().adopt(catalog);
        controller.setVoice(voice.id);
        return &controller;
    }();
    return made;
}

void BM_TrayReportFrameListeningCardTafsir(benchmark::State& state)
{
    Listening* l = listening();
    TafsirAudioController* tafsir = l ? tafsirAudio(*l->rig) : nullptr;
    if (!tafsir) {
        state.SkipWithError("the tray or tafsir audio did not load");
        return;
    }
    QFuture<TafsirAudioController::Message> played = tafsir->playFromAyah(2, kAyah);
    if (!bench::waitFor([&] { return played.isFinished(); }, 5000) || played.result()) {
        const QString why = played.isFinished() ? *played.result() : QStringLiteral("no answer");
        state.SkipWithError(qPrintable(QStringLiteral("the tafsir did not play: ") + why));
        return;
    }
    l->at = Listening::firstReport();
    l->rig->player->tick(std::chrono::milliseconds(l->at));
    // Playing tafsir of the tray's surah: the card turns to its tafsir side by itself.
    if (!openListeningCard(l)) {
        state.SkipWithError("the listening card was not shown");
        return;
    }
    const auto clockText = [l] {
        QQuickItem* clock = itemNamed(l->window->contentItem(), QStringLiteral("tafsirPanelClock"));
        return clock ? clock->property("text").toString() : QString();
    };
    if (!bench::waitFor([&] { return !clockText().isEmpty(); }, 5000)) {
        state.SkipWithError("the tafsir side's clock was not shown");
        return;
    }
    const QString before = clockText();
    bool follows = false;
    for (int i = 0; i < 60 && !follows; ++i) {
        l->reportAndFrame();
        follows = clockText() != before;
    }
    if (!follows) {
        state.SkipWithError("the tafsir side's clock did not follow the reports");
        return;
    }
    runFrames(state, l->overlay->property("cardIndex").toInt());
}

BENCHMARK(BM_TrayReportFrameFirstCard)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrayReportFrameListeningCard)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrayReportFrameDockedEightCard)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
// Last: it leaves the engine on the tafsir voice.
BENCHMARK(BM_TrayReportFrameListeningCardTafsir)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(QStringLiteral(":memory:")));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_TrayReportFrameListeningCard/iterations:120/manual_time",
                        "BM_TrayReportFrameFirstCard/iterations:120/manual_time");
    reporter.printRatio("BM_TrayReportFrameDockedEightCard/iterations:120/manual_time",
                        "BM_TrayReportFrameFirstCard/iterations:120/manual_time");
    reporter.printRatio("BM_TrayReportFrameListeningCardTafsir/iterations:120/manual_time",
                        "BM_TrayReportFrameListeningCard/iterations:120/manual_time");
    benchmark::Shutdown();
    g_phone.reset();
    g_listening.reset();
    QuranNotesRepository::installSharedForTesting(nullptr);
    return 0;
}
