/*
 * Checks that the app-wide binding fills the global service registry with what is not there yet
 * and leaves alone what already is. Each test installs an in-memory preference store, sometimes
 * registers services of its own, then runs the binding or the audio registration and compares the
 * addresses and state of what the registry hands out. The registry, the preferences and the
 * reminder hook are shared by the whole process, so init() and cleanup() reset them around each
 * test. Preferences go in before anything is registered, because the settings controller takes its
 * values from them.
 */
#include "app/global_binding.h"
#include "app/quran_audio_registration.h"
#include "core/app_services/notification_service.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran/share/mushaf_export_service.h"
#include "core/app_services/khatma_reminder_hook.h"
#include "features/reminders/reminder_schedulers.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "data/library/library_repository.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "packages/quran_audio/quran_audio_sources.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

class GlobalBindingTest : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() for each test and dropped last in cleanup(), so the folders outlast the
    // services in the registry.
    std::unique_ptr<testing::TempAppFolders> m_folders;

    // Call this before registering anything. An empty list stands for a user with no stored
    // settings.
    void usePreferences(PreferenceStore::Values values)
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>(std::move(values)));
    }

private slots:
    void init()
    {
        m_folders = std::make_unique<testing::TempAppFolders>();
        KhatmaReminderHook::resetForTesting();
    }

    void cleanup()
    {
        // The registry goes first: it owns services that may still use the preferences and the
        // folders while they are destroyed. QtTest runs this after a failed test too, so a failure
        // leaves nothing registered for the next one.
        ServiceRegistry::global().clear();
        Preferences::installForTesting(nullptr);
        m_folders.reset();
    }

    void withoutStartUpTheAudioServiceGetsTheStoredSettings()
    {
        usePreferences({{SettingsController::preferenceKey(SettingsController::Key::AudioPlaybackSpeed), 1.5},
                        {SettingsController::preferenceKey(SettingsController::Key::AudioContinueNextSurah), true}});
        ServiceRegistry& registry = ServiceRegistry::global();
        GlobalBinding(registry).dependencies();
        QVERIFY(registry.isRegistered<SettingsController>());
        // The settings become ready asynchronously. QTRY_VERIFY keeps the event loop running until
        // the future has finished, so the checks below don't race the loading.
        QFuture<void> ready = registry.find<SettingsController>().whenReady();
        QTRY_VERIFY(ready.isFinished());

        QuranAudioService& service = registry.find<QuranAudioService>();
        QCOMPARE(service.currentState().playbackSpeed, 1.5);
        QVERIFY(service.continueToNextSurah());
        QVERIFY(resumePointKeptOnDevice(service));
        // The other audio services come from the same inputs.
        QVERIFY(registry.tryFind<QuranAudioDownloadController>());
        // A cast to a reference throws std::bad_cast where a pointer cast would give null, so a
        // repository of another type cannot get past this line.
        auto& timings = dynamic_cast<FallbackQuranAudioMetadataRepository&>(registry.find<QuranAudioMetadataRepository>());
        // List equality covers the sequence as well as the names: the same five sources in another
        // order would fail.
        QCOMPARE(timings.order(), (QStringList{u"file"_s, u"asset"_s, u"published"_s, u"word timings"_s, u"mp3quran"_s}));
        // Only start-up creates the tafsir-audio controller.
        QVERIFY(!registry.isRegistered<TafsirAudioController>());
    }

    void afterStartUpNothingIsReplaced()
    {
        usePreferences({});
        ServiceRegistry& registry = ServiceRegistry::global();
        // Plays the part of start-up: settings first, then the audio services, and only then the
        // binding. The references are kept so that their addresses can be compared afterwards.
        SettingsController& settings = SettingsController::ensureRegistered();
        QuranAudioService& service = registerQuranAudioServices(registry);
        QuranAudioMetadataRepository& timings = registry.find<QuranAudioMetadataRepository>();
        int hookRuns = 0;
        // Returns a finished future, so a caller that waits for the hook is not held up.
        KhatmaReminderHook::set([&] {
            ++hookRuns;
            return QtFuture::makeReadyFuture();
        });

        GlobalBinding(registry).dependencies();

        // The first objects must still be the registered ones, so addresses are compared and not
        // values: a replacement with equal settings would fail here.
        QCOMPARE(&registry.find<SettingsController>(), &settings);
        QCOMPARE(&registry.find<QuranAudioService>(), &service);
        QCOMPARE(&registry.find<QuranAudioMetadataRepository>(), &timings);
        // The prayer times computed meanwhile ran it too; it is still the one installed.
        const int before = hookRuns;
        // Compares against the count just before the call, as earlier runs are allowed: if the
        // binding caused one run, the count goes from 1 to 2. Had another hook been installed, it
        // would stay at 1.
        KhatmaReminderHook::get()();
        QCOMPARE(hookRuns, before + 1);
    }

    // Registered first: the audio services are built over the instances the registry keeps,
    // never over the ones it throws away.
    void audioRegistrationBuildsOverTheRegisteredInstances()
    {
        usePreferences({});
        ServiceRegistry& registry = ServiceRegistry::global();
        SettingsController::ensureRegistered();
        // put() takes over ownership and returns a reference to the kept instance, which is what
        // the provider's store is compared with below.
        LocalQuranAudioCacheStore& cache = registry.put(std::make_unique<LocalQuranAudioCacheStore>());

        QuranAudioService& service = registerQuranAudioServices(registry);
        QCOMPARE(&registry.find<LocalQuranAudioCacheStore>(), &cache);
        QuranAudioSourceProvider& provider = registry.find<QuranAudioSourceProvider>();
        // The cast to the base class gives both sides of QCOMPARE the same pointer type and
        // compares the address of the base part.
        QCOMPARE(&provider.store(), static_cast<QuranAudioCacheStore*>(&cache));
        QCOMPARE(&registry.find<QuranAudioService>(), &service);
        // Tafsir voices play through the same engine, with their own timings and files.
        TafsirAudioController& tafsir = registry.find<TafsirAudioController>();
        QCOMPARE(&tafsir.engine(), &service);
        QCOMPARE(service.tafsirTimings(), static_cast<QuranAudioMetadataRepository*>(&tafsir.audio().timings()));
        QCOMPARE(&provider.tafsirStore(), static_cast<QuranAudioCacheStore*>(&tafsir.audio().store()));
        QVERIFY(service.isTafsirVoice(tafsir.audio().voiceId()));
        QVERIFY(resumePointKeptOnDevice(service));
    }

    void registersTheRestLazilyOrAtOnce()
    {
        usePreferences({});
        ServiceRegistry& registry = ServiceRegistry::global();
        GlobalBinding(registry).dependencies();
        // Asked before any of these types is looked up, so the answers come from the binding's
        // registration and not from a find() in this test.
        for (bool registered : {registry.isRegistered<QuranRepository>(), registry.isRegistered<ThumunRepository>(),
                                registry.isRegistered<LibyanMushafGeometryRepository>(),
                                registry.isRegistered<MushafWordRepository>(), registry.isRegistered<MushafInkRepository>(),
                                registry.isRegistered<MushafExportService>(), registry.isRegistered<LibraryRepository>(),
                                registry.isRegistered<PrayerTimesController>()}) {
            QVERIFY(registered);
        }
        QCOMPARE(&registry.find<NotificationService>(), &NotificationService::shared());
        // init() has reset the hook, so one that is set here was installed by the binding.
        QVERIFY(KhatmaReminderHook::isSet());
        // The export service takes its inputs from the registry, each created once.
        registry.find<MushafExportService>();
        // Looked up between two requests for the export service: if the second request made
        // another repository, the address compared below would differ.
        QuranRepository* quran = &registry.find<QuranRepository>();
        registry.find<MushafExportService>();
        QCOMPARE(&registry.find<QuranRepository>(), quran);
        QVERIFY(registry.find<MushafWordRepository>().store().folder().endsWith(u"mushaf_words"_s));
    }

    void theReaderControllerTakesItsRepositoriesFromTheRegistry()
    {
        usePreferences({});
        ServiceRegistry& registry = ServiceRegistry::global();
        // Counting factories registered first stay: the binding never replaces a registration.
        int quran = 0, thumun = 0, geometry = 0;
        // The counters are captured by reference, so each one tells how often the registry really
        // ran that factory.
        registry.lazyPut<QuranRepository>([&] { ++quran; return std::make_unique<QuranRepository>(); });
        registry.lazyPut<ThumunRepository>([&] { ++thumun; return std::make_unique<ThumunRepository>(); });
        registry.lazyPut<LibyanMushafGeometryRepository>([&] {
            ++geometry;
            return std::make_unique<LibyanMushafGeometryRepository>();
        });
        GlobalBinding(registry).dependencies();
        // Counts cannot be negative, so a sum of 0 means that none of the three factories has run:
        // the binding registers without creating these.
        QCOMPARE(quran + thumun + geometry, 0);

        QuranController& controller = registry.find<QuranController>();
        QCOMPARE(&registry.find<QuranController>(), &controller);
        // Exactly 1 rules out both mistakes: 0 would mean that the controller got its repository
        // elsewhere, 2 that the registry made it twice.
        QCOMPARE(quran, 1);
        QCOMPARE(thumun, 1);
        QCOMPARE(geometry, 1);

    }
};

QTEST_MAIN(GlobalBindingTest)
#include "tst_global_binding.moc"
