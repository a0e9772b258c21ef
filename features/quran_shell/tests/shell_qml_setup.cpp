#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palettes.h"
#include "tests/support/temp_app_folders.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QObject>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtTest/QTest>

namespace {

// What the shell's QML tests (and onboarding's) need besides the rooms: where to save
// screenshots ("SQ_SHOT_DIR", none by default) and a switch between a light and a dark
// palette.
class ShotSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dir READ dir CONSTANT)

public:
    using QObject::QObject;
    ~ShotSupport() override { sq::Haptics::setSink({}); }
    QString dir() const { return qEnvironmentVariable("SQ_SHOT_DIR"); }

    Q_INVOKABLE void useDark(bool dark)
    {
        const sq::MushafPalette* chosen = &sq::MushafPalettes::defaultLight();
        for (const sq::MushafPalette& p : sq::MushafPalettes::builtIn()) {
            if (p.isDark() == dark) {
                chosen = &p;
                break;
            }
        }
        sq::AppColors::publish(sq::MushafChrome::from(*chosen));
    }

    // The stored saved-pages list, as the reader would have left it.
    Q_INVOKABLE void setSavedPages(const QStringList& texts)
    {
        sq::Preferences::instance().setStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey), texts);
    }
    Q_INVOKABLE QStringList savedPages() const
    {
        return sq::Preferences::instance().getStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey)).value_or(QStringList());
    }
    Q_INVOKABLE int selectionClicks() const { return m_clicks; }

    void countClicks()
    {
        sq::Haptics::setSink([this](sq::HapticKind kind) {
            if (kind == sq::HapticKind::SelectionClick)
                ++m_clicks;
        });
    }

private:
    int m_clicks = 0;
};

// The phone layouts' recitation: a playback service on a scripted player, registered as
// start-up registers the real one, and what the tests do with it.
class PhoneAudio : public QObject
{
    Q_OBJECT

public:
    explicit PhoneAudio(sq::testing::AudioServiceRig& rig, QObject* parent)
        : QObject(parent)
        , m_rig(rig)
    {
    }
    // Surahs first..last of the default voice as a queue; true once it plays.
    Q_INVOKABLE bool playQueue(int first, int last)
    {
        QList<sq::QuranQueueItem> items;
        for (int s = first; s <= last; ++s)
            items << sq::QuranQueueItem{m_rig.voice(), s};
        return settles(m_rig.service->playQueue(items));
    }
    Q_INVOKABLE bool stop() { return settles(m_rig.service->playQueue({})); }
    Q_INVOKABLE void tick(int ms) { m_rig.player->tick(std::chrono::milliseconds(ms)); }
    Q_INVOKABLE QObject* service() const { return m_rig.service.get(); }

private:
    static bool settles(QFuture<void> f)
    {
        return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
    }
    sq::testing::AudioServiceRig& m_rig;
};

// Kept for the whole run (the registry holds it), never destroyed.
sq::testing::AudioServiceRig& audioRig()
{
    static auto* rig = new sq::testing::AudioServiceRig();
    return *rig;
}

} // namespace

// The QML tests run over an in-memory preference store, temporary folders and the settings
// and reader controller registered as start-up registers them.
void sqQuickTestSetup(QQmlEngine* engine)
{
    static bool done = false;
    if (!done) {
        done = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        // Files the screens write (the onboarding marker) land in a throw-away tree; the
        // location step finds a fixed city.
        static sq::testing::TempAppFolders folders;
        qputenv("SQ_LOCATION_CITY", "tripoli");
        // The reader tab reads the controller tests' small mushaf.
        sq::SettingsController::ensureRegistered();
        sq::ServiceRegistry::global().putUnowned<sq::QuranAudioService>(*audioRig().service);
        if (!sq::ServiceRegistry::global().isRegistered<sq::QuranController>())
            sq::ServiceRegistry::global().lazyPut<sq::QuranController>(
                [] { return std::make_unique<sq::QuranController>(sq::testing::smallMushaf()); });
    }
    auto* shots = new ShotSupport(engine);
    shots->countClicks();
    engine->rootContext()->setContextProperty(QStringLiteral("shots"), shots);
    engine->rootContext()->setContextProperty(QStringLiteral("phoneAudio"), new PhoneAudio(audioRig(), engine));
}

#include "shell_qml_setup.moc"
