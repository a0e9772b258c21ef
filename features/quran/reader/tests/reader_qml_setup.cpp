// The reader screen under test reads the small mushaf of the controller's tests, registered
// as start-up registers the real controller, and settings and ayah marks kept in memory;
// grabbed images go beside the test binary. With SQ_TEST_REFLOW_WORDS=1 the sample pages'
// geometry, words and ink are registered too, for the reflowed text and its tray.

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "features/quran/reflow/view/reflow_gallery.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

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
    }
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}
