// The reader screen under test reads the small mushaf of the controller's tests, registered
// as start-up registers the real controller, and settings and ayah marks kept in memory;
// grabbed images go beside the test binary. With SQ_TEST_REFLOW_WORDS=1 the sample pages'
// geometry, words and ink are registered too, for the reflowed text and its tray, with a
// playback service whose state the tests publish (`recitation.play`) and word timings made
// from the printed words. `readerLabels` loads the print's traced fixture labels (as start-up
// loads the real ones) and forgets them again.

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/print_labels/tests/print_label_fixture.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "features/quran/overlays/recitation_fixture_timings.h"
#include "features/quran/overlays/recitation_word_timings.h"
#include "features/quran/reflow/view/reflow_gallery.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

constexpr int kWordStepMs = 700;

// Publishes the playback service's state as a recitation would reach it.
class TestRecitation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Playing (or paused) at the printed word's start plus 100 ms; false when it has no timing.
    Q_INVOKABLE bool play(int surah, int ayah, int word, bool playing = true)
    {
        sq::ServiceRegistry& r = sq::ServiceRegistry::global();
        auto future = r.find<sq::MushafWordRepository>().load();
        future.waitForFinished();
        const auto asset = future.resultCount() ? future.result() : nullptr;
        if (!asset)
            return false;
        const sq::DoreSurahAlignment timings = sq::printedWordTimings(*asset, surah, kWordStepMs);
        const std::optional<sq::AudioDuration> start = sq::printedWordStart(timings, *asset, surah, ayah, word);
        if (!start)
            return false;
        sq::QuranAudioPlaybackState state;
        state.status = playing ? sq::QuranPlaybackStatus::playing : sq::QuranPlaybackStatus::paused;
        state.voiceId = QStringLiteral("test");
        state.surahNumber = surah;
        state.ayahNumber = ayah;
        state.position = *start + std::chrono::milliseconds(100);
        r.find<sq::QuranAudioService>().setStateForTesting(state);
        return true;
    }
    Q_INVOKABLE void stop() { sq::ServiceRegistry::global().find<sq::QuranAudioService>().setStateForTesting({}); }
};

// The printed labels, which the screen otherwise runs without.
class TestLabels : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void load()
    {
        sq::MushafPrintLabels::setByteSourceForTesting(&sq::testing::printLabelAssetBytes);
        sq::MushafPrintLabels::ensureLoaded();
    }
    // Back to none, as the other tests expect.
    Q_INVOKABLE void forget() { sq::MushafPrintLabels::resetForTesting(); }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    // Each test file has an engine of its own, but the registered settings keep the store they
    // opened: the stores are installed once for the whole run.
    static bool installed = false;
    if (!installed) {
        installed = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::QuranNotesRepository::installSharedForTesting(
            std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:")));
    }
    sq::SettingsController::ensureRegistered();
    if (!sq::ServiceRegistry::global().isRegistered<sq::QuranController>())
        sq::ServiceRegistry::global().lazyPut<sq::QuranController>(
            [] { return std::make_unique<sq::QuranController>(sq::testing::smallMushaf()); });
    // The reflowed text's tests read the sample pages' geometry and words.
    if (qEnvironmentVariableIntValue("SQ_TEST_REFLOW_WORDS") == 1) {
        sq::ReflowGallery::ensureServices();
        // The tray's leaf picks the pressed word in the page's word index.
        sq::ServiceRegistry& r = sq::ServiceRegistry::global();
        if (!r.isRegistered<sq::MushafInkRepository>())
            r.lazyPut<sq::MushafInkRepository>(
                [&r] { return std::make_unique<sq::MushafInkRepository>(r.find<sq::MushafWordRepository>()); });
        if (!r.isRegistered<sq::QuranAudioService>())
            r.put<sq::QuranAudioService>(std::make_unique<sq::QuranAudioService>());
        sq::MushafWordRepository* words = &r.find<sq::MushafWordRepository>();
        sq::RecitationWordTimings::install([words](const QString&, int surah) {
            return words->load().then([surah](std::shared_ptr<const sq::MushafWordAsset> asset) {
                return asset ? std::optional(sq::printedWordTimings(*asset, surah, kWordStepMs)) : std::nullopt;
            });
        });
        engine->rootContext()->setContextProperty(QStringLiteral("recitation"), new TestRecitation(engine));
    }
    engine->rootContext()->setContextProperty(QStringLiteral("readerLabels"), new TestLabels(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}

#include "reader_qml_setup.moc"
