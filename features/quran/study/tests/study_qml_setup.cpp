// The study screens over the sample assets (SQ_SAMPLE_ASSET_DIR): settings and marks in
// memory, the application folders in a scratch tree, the tray in its full mode with
// SQ_GALLERY_SELECT naming the ayah, and the study services registered as the root view's
// binding registers them; grabbed images go beside the test binary.

#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/study/study_services.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
    qputenv("SQ_GALLERY_SELECT", "2:196");
    qputenv("SQ_GALLERY_AYAH", "2:196");
    // Once for the whole run (this runs for each test file).
    static bool installed = false;
    if (!installed) {
        installed = true;
        static QTemporaryDir folders;
        sq::AppFolders::setOverrideRoot(folders.path());
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::QuranNotesRepository::installSharedForTesting(
            std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:")));
        sq::TrayTools::setMode(sq::TrayMode::Full);
        sq::registerStudyServices(sq::ServiceRegistry::global());
    }
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"),
                                              !assets.isEmpty() && QDir(assets).exists(QStringLiteral("assets/data")));
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}
