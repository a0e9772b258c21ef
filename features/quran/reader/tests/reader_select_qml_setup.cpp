// The reader's test screen over the sample assets (SQ_SAMPLE_ASSET_DIR): the real text,
// geometry and word data, settings and marks in memory, and SQ_GALLERY_SELECT naming the
// selection to show; grabbed images go beside the test binary.

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
    qputenv("SQ_GALLERY_SELECT", "2:255@3-5");
    // Once for the whole run (this runs for each test file): the registered settings keep the
    // store they loaded from.
    static bool storesInstalled = false;
    if (!storesInstalled) {
        storesInstalled = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::QuranNotesRepository::installSharedForTesting(
            std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:")));
    }
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"),
                                              !assets.isEmpty() && QDir(assets).exists(QStringLiteral("assets/data")));
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}
