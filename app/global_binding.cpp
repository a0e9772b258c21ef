#include "app/global_binding.h"

#include "app/app_routes.h"
#include "app/quran_audio_registration.h"
#include "app/service_endpoints.h"
#include "core/async/heap_trim.h"
#include "core/app_services/notification_service.h"
#include "core/app_services/widget_service.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran/share/mushaf_export_service.h"
#include "core/app_services/khatma_reminder_hook.h"
#include "features/study_tools/vocab/vocab_round_opening.h"
#include "features/study_tools/places/study_place_openers.h"
#include "features/reminders/reminder_schedulers.h"
#include "data/library/library_repository.h"
#include "data/book_pack/book_pack.h"
#include "features/books/book_screens.h"
#include "data/library_packs/library_packs.h"
#include "data/note_images/note_images.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/library/library_screens.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "features/quran/controller/quran_controller.h"
#include "data/rasm/rasm_repository.h"
#include "data/study_packs/word_info_pack.h"
#include "features/quran/study/study_services.h"
#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/search/search_navigation.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/playlists/playlist_navigation.h"
#include "features/quran_audio/reciters/reciter_navigation.h"
#include "features/quran_shell/quran_shell_state.h"
#include "features/support/app_broadcast_notice.h"
#include "features/support/app_feedback_prompt.h"
#include "features/support/app_support.h"
#include "features/support/app_update_notice.h"
#include "features/support/app_whats_new.h"
#include "packages/quran_audio/quran_audio_sources.h"
#include "packages/quran_audio/reciter_portraits.h"

namespace sq {

namespace {

template <class T, class Factory>
void lazyIfMissing(ServiceRegistry& registry, Factory factory)
{
    if (!registry.isRegistered<T>())
        registry.lazyPut<T>(std::move(factory));
}

} // namespace

GlobalBinding::GlobalBinding(ServiceRegistry& registry)
    : m_registry(registry)
{
}

void GlobalBinding::dependencies()
{
    ServiceRegistry& r = m_registry;

    // 1. The settings, created now (their load starts) when start-up has not.
    if (!r.isRegistered<SettingsController>())
        r.put(std::make_unique<SettingsController>());

    // 2. The repositories, each created by its first user.
    r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
    r.lazyPut<ThumunRepository>([] { return std::make_unique<ThumunRepository>(); });
    r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    r.lazyPut<MushafWordRepository>([] { return std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()); });
    r.lazyPut<MushafInkRepository>([&r] { return std::make_unique<MushafInkRepository>(r.find<MushafWordRepository>()); });
    r.lazyPut<MushafExportService>([&r] {
        return std::make_unique<MushafExportService>(r.find<LibyanMushafGeometryRepository>(),
                                                     r.find<MushafInkRepository>(), r.find<QuranRepository>());
    });
    LibraryPacks::setContentHost(endpoints::contentServer());
    setStudyPackContentHost(endpoints::contentServer());
    BookPack::setContentHost(endpoints::contentServer());
    NoteImages::setContentHost(endpoints::contentServer());
    AppSupport::setServiceOrigin(endpoints::syncServer());
    AppUpdateNotice::setServiceOrigin(endpoints::syncServer());
    AppUpdateNotice::setWebBase(endpoints::familyAppsWebBase());
    r.lazyPut<LibraryRepository>([] { return std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>()); });
    // The study repositories and the tray's study port, each only where it is missing.
    registerStudyServices(r);
    // The rasm data is one per process; its asset is read on the first look-up.
    if (!r.isRegistered<RasmRepository>())
        r.putUnowned(RasmRepository::instance());
    // The word study card's pack, one per process; nothing is read before a card asks.
    if (!r.isRegistered<WordInfoPack>())
        r.putUnowned<WordInfoPack>(DownloadableWordInfoPack::instance());

    // 3. The audio services start-up normally registered, each only where it is missing.
    lazyIfMissing<LocalQuranAudioCacheStore>(r, [] { return std::make_unique<LocalQuranAudioCacheStore>(); });
    lazyIfMissing<QuranAudioSourceProvider>(r, [&r] {
        return QuranAudioSourceProvider::qaloonDefaults(r.find<LocalQuranAudioCacheStore>(), endpoints::quranAudio());
    });
    lazyIfMissing<QuranAudioHttp>(r, [] { return std::make_unique<QuranAudioHttp>(); });
    lazyIfMissing<DoreWordTimingRepository>(r, [&r] {
        return makeWordTimings(r.find<QuranAudioSourceProvider>(), r.find<QuranAudioHttp>().client());
    });
    lazyIfMissing<QuranAudioMetadataRepository>(r, [&r]() -> std::unique_ptr<QuranAudioMetadataRepository> {
        return makeTimingChain(r.find<QuranAudioSourceProvider>(), r.find<DoreWordTimingRepository>(),
                               r.find<QuranAudioHttp>().client());
    });
    lazyIfMissing<QuranAudioDownloadController>(r, [&r] {
        return makeDownloadController(r.find<LocalQuranAudioCacheStore>(), r.find<QuranAudioMetadataRepository>(),
                                      r.find<QuranAudioSourceProvider>(), r.find<DoreWordTimingRepository>(),
                                      r.find<QuranAudioHttp>().client());
    });
    lazyIfMissing<QuranAudioService>(r, [&r] {
        auto service = std::make_unique<QuranAudioService>(r.find<QuranAudioMetadataRepository>(),
                                                           r.find<QuranAudioSourceProvider>());
        if (SettingsController* settings = r.tryFind<SettingsController>())
            settings->applyAudioPreferencesTo(*service);
        service->art().setPortraits(quranAudioPortraitsOf(ReciterPortraits::instance()));
        keepResumePointOnDevice(*service);
        return service;
    });

    // 4. The reader controller, over the three repositories above; the last-read widget
    // hears of its settled page.
    r.lazyPut<QuranController>([&r] {
        auto controller = std::make_unique<QuranController>(r.find<QuranRepository>(), r.find<ThumunRepository>(),
                                                            r.find<LibyanMushafGeometryRepository>());
        controller->setLastReadWidgetUpdate([](int, const QString&) { WidgetService::updateLastRead(); });
        // What the page workers free goes back to the system once the turns pause, and at once
        // after the caches drop on a memory-pressure notice (queued: after their own handlers).
        auto trim = std::make_shared<HeapTrim>();
        QObject::connect(controller.get(), &QuranController::currentPageChanged, controller.get(),
                         [trim] { trim->noteWork(); });
        QObject::connect(MushafMemoryPressure::instance(), &MushafMemoryPressure::memoryPressure, controller.get(),
                         [trim] { trim->trimNow(); }, Qt::QueuedConnection);
        return controller;
    });

    // 5. and 6. Created now when missing.
    if (!r.isRegistered<PrayerTimesController>())
        r.put(std::make_unique<PrayerTimesController>());
    if (!r.isRegistered<NotificationService>())
        r.putUnowned(NotificationService::shared());

    // 7. The reading-plan reminder hook.
    if (!KhatmaReminderHook::isSet())
        KhatmaReminderHook::set(rescheduleKhatmaReminders);

    // The reader menu's vocabulary round.
    installVocabRounds();
    // The study places reopened in their tools.
    installStudyPlaceOpeners();

    // The shell and onboarding open their routes through the root navigator.
    ShellNavigation::setNavigator([](const QString& route, ShellNavigation::Mode mode, const QVariantMap& arguments) {
        AppNavigator* navigator = AppNavigator::instance();
        return mode == ShellNavigation::Mode::OpenAsOnly ? navigator->openAsOnly(route)
                                                         : navigator->pushNamed(route, arguments);
    });
    // A search hit hands the user over to the reader through the root navigator.
    SearchNavigation::setRoutes({
        [] { return AppNavigator::instance()->routes(); },
        [] { return AppNavigator::instance()->pop(); },
        [](const QString& route) { return AppNavigator::instance()->replaceNamed(route); },
        [](const QString& route) { return AppNavigator::instance()->pushNamed(route); },
        [] { return AppNavigator::instance()->popToFirst(); },
        [] { ShellNavigation::instance()->showMushafTab(); },
    });
    ShellNavigation::setScreenNavigator({
        [](QQmlComponent* screen, const QVariantMap& properties) {
            return AppNavigator::instance()->pushScreen(screen, properties);
        },
        [] { return AppNavigator::instance()->popToFirst(); },
        [](const QStringList& routes) { return AppNavigator::instance()->popUntil(routes); },
    });
    // The app's route query: the shell's route is current while nothing stands over it.
    ShellNavigation::setShellOnTop([] { return AppNavigator::instance()->depth() <= 1; });
    QObject::connect(AppNavigator::instance(), &AppNavigator::routesChanged, ShellNavigation::instance(),
                     [] { ShellNavigation::instance()->rootRoutesChanged(); });
    PlaylistNavigation::setPusher([](QQmlComponent* screen, const QVariantMap& properties) {
        return AppNavigator::instance()->pushScreen(screen, properties);
    });
    LibraryScreens::setPusher([](QQmlComponent* screen, const QVariantMap& properties) {
        return AppNavigator::instance()->pushScreen(screen, properties);
    });
    BookScreens::setPusher([](QQmlComponent* screen, const QVariantMap& properties) {
        return AppNavigator::instance()->pushScreen(screen, properties);
    });
    ReciterNavigation::setRoutePusher([](const QString& route) { return AppNavigator::instance()->pushNamed(route); });
    setTafsirVoicePagePusher([](const QString& route) { return AppNavigator::instance()->pushNamed(route); });
    // Once the shell has drawn its first frame: an alert opened before it opens the chat now,
    // then the release notes at a quiet moment, then the update and the broadcast notices,
    // which wait for the notes' outcome and take their turns, and last the feedback prompt,
    // which asks only once none of them owns the launch.
    QuranShellState::setHomeNotices([](QQuickItem* home) {
        AppSupport::homeReady();
        AppWhatsNew::showIfNeeded(home);
        AppUpdateNotice::start(home);
        AppBroadcastNotice::start(home);
        AppFeedbackPrompt::start(home);
    });
}

} // namespace sq
