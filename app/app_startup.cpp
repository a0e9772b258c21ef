#include "app/app_startup.h"

#include "app/quran_audio_registration.h"
#include "app/service_endpoints.h"
#include "core/app_services/app_version_info.h"
#include "core/app_services/notification_service.h"
#include "core/audio/mpv_audio_player.h"
#include "core/badges/app_new_features.h"
#include "core/app_services/widget_service.h"
#include "core/folders/app_files_gate.h"
#include "core/folders/app_folders.h"
#include "core/folders/windows_app_paths.h"
#include "core/licenses/license_registry.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "core/platform/platform_flags.h"
#include "core/platform/smoke_error_log.h"
#include "core/platform/test_mode.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "core/settings/settings_controller.h"
#include "features/support/app_crash_reports.h"
#include "features/support/app_support.h"
#include "features/support/sync/account_sync.h"
#include "features/quran/share/share_files.h"
#include "features/quran/index/fahras_openings.h"
#include "core/app_services/khatma_reminder_hook.h"
#include "features/reminders/reminder_schedulers.h"
#include "core/time_zone/local_time_zone.h"
#include "data/mushaf/page_patch_boot.h"
#include "data/note_images/note_images.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "features/tasmee/history/tasmee_sample_sittings.h"
#include "features/tasmee/tasmee_portion_builder.h"
#include "features/tasmee/voice/tasmee_voice_store.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/mushaf_word_updates.h"
#include "features/family_apps/family_catalogue.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "packages/app_support/word_reports.h"
#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/language_effects.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_sources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>
#include <QtQuick/QQuickWindow>

#include <sqlite3.h>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSampleSittingsLimitMs = 20000;

// A dozen sample sittings from the sample voice into an empty history, their titles cut from
// the page geometry. The registry's services are bound later, with the root view: the seed
// reads a geometry of its own.
QFuture<void> seedSampleSittings(const QString& wav)
{
    static LibyanMushafGeometryRepository geometry;
    static TasmeeVoiceStore voices;
    static TasmeePortionBuilder portions(&geometry);
    return TasmeeSampleSittings::seedIfEmpty(wav, portions, TasmeeHistoryRepository::instance(), voices)
        .then([](int written) { debugLog(u"[TasmeeHistory] ", u"sample sittings written: %1"_s.arg(written)); });
}

// Loads the SQLite library (on Windows a DLL beside the program) before the first database
// opens: an in-memory database opened and closed.
void loadSqlite()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK)
        sqlite3_close(db);
    else if (db)
        sqlite3_close(db);
}

// The program's one HTTP client: the recitation wiring's when it made one, else one of our own.
HttpClient& programHttpClient()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    if (registry.isRegistered<QuranAudioHttp>())
        return registry.find<QuranAudioHttp>().client();
    static QtHttpClient* own = new QtHttpClient(QCoreApplication::instance());
    return *own;
}

// The page patches' ports: the packaged table names the catalogue on the content server and
// no built-in rows; the artwork comes from the registered word repository, none without one.
void installPagePatchBoot(Clock& clock)
{
    if (isTestMode() || PagePatchBoot::shared())
        return;
    PagePatchBoot::Ports ports;
    ports.supportFolder = AppFolders::appSupport();
    ports.table.catalogueName = u"mushaf_packs.json"_s;
    ports.table.sources = {endpoints::at(endpoints::contentServer(), u"/mushaf/packs/"_s).toString()};
    ports.trustedKeys = endpoints::packCatalogueTrustedKeys();
    ports.http = &programHttpClient();
    ports.clock = &clock;
    ports.buildText = [] {
        return AppVersionInfo::load().then([](const AppVersionInfo& v) { return v.appVersion + u'+' + v.buildNumber; });
    };
    ports.bundledArtwork = []() -> QFuture<std::optional<quint32>> {
        ServiceRegistry& registry = ServiceRegistry::global();
        if (!registry.isRegistered<MushafWordRepository>())
            return QtFuture::makeReadyFuture(std::optional<quint32>());
        MushafWordRepository* words = &registry.find<MushafWordRepository>();
        return words->load()
            .then(QCoreApplication::instance(), [words](const MushafWordRepository::AssetPtr&) { return words->bundledArtwork(); })
            .onFailed([] { return std::optional<quint32>(); });
    };
    PagePatchBoot::setShared(std::make_unique<PagePatchBoot>(std::move(ports)));
    // Before the client and the application go.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { PagePatchBoot::setShared(nullptr); });
}

} // namespace

AppStartup::AppStartup(std::function<QQuickWindow*()> showRootView, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_showRootView(std::move(showRootView))
    , m_clock(clock)
{
}

AppStartup::~AppStartup() = default;

QFuture<void> AppStartup::run()
{
    if (!m_sequence)
        m_sequence = std::make_unique<StartupSequence>(steps(), m_clock);
    return m_sequence->run();
}

QList<StartupStep> AppStartup::steps()
{
    QList<StartupStep> s;
    // The host has created the application and the engine: the toolkit is bound.
    s << StartupStep::now(u"bind"_s, [] {});
    s << StartupStep::now(u"smoke log"_s, [] { SmokeErrorLog::installFromEnvironment(); });
    s << StartupStep::now(u"crash reports"_s, [] { AppCrashReports::install(endpoints::syncServer()); });
    s << StartupStep::awaited(u"files gate"_s, [] { return AppFilesGate::waitUntilReadable(); });
    if constexpr (kIsWindows) {
        s << StartupStep::now(u"windows folders"_s, [] {
            WindowsAppPaths::install();
            // The database layer is in-process SQLite only: loading the library is all.
            loadSqlite();
        });
    }
    // Files a share left behind (a crash mid-share) go, without waiting.
    s << StartupStep::now(u"share sweep"_s, [] { sweepExportedFiles(); });
    // The media back end is chosen here; its library (and its tree of codecs) is mapped by
    // the first player that opens a source.
    s << StartupStep::now(u"media back end"_s, [] {
        QString why;
        if (!MpvAudioPlayer::chooseBackEnd(&why))
            qWarning().noquote() << "start-up: media back end:" << why;
    });
    s << StartupStep::now(u"print labels"_s, [this] { m_printLabels = MushafPrintLabels::ensureLoaded(); });
    // Qt carries the date-formatting data of every locale itself.
    s << StartupStep::now(u"date formats"_s, [] {});
    s << StartupStep::awaited(u"language"_s, [] {
        return AppLanguage::load().then([] {
            AppLanguage::onChanged(makeLanguageEffect(&QuranReminderScheduler::reschedule, &rescheduleKhatmaReminders));
        });
    });
    s << StartupStep::awaited(u"time zone"_s, [this] {
        return LocalTimeZone::resolve({}, m_clock).then(this, [](const QTimeZone& zone) { LocalTimeZone::install(zone); });
    });
    s << StartupStep::awaited(u"settings"_s, [] {
        SettingsController& settings = SettingsController::ensureRegistered();
        // A feature opened through its setting loses its "new" badge.
        QObject::connect(&settings, &SettingsController::newFeatureOpened, QCoreApplication::instance(),
                         [](const QString& id) { markNewFeatureOpened(id); });
        return settings.whenReady();
    });
    s << StartupStep::awaited(u"print labels loaded"_s, [this] { return m_printLabels; });
    s << StartupStep::now(u"reminder hook"_s, [] { KhatmaReminderHook::set(&rescheduleKhatmaReminders); });
    s << StartupStep::now(u"audio services"_s, [] {
        QuranAudioService& service = registerQuranAudioServices(ServiceRegistry::global());
        ServiceRegistry::global().find<SettingsController>().applyAudioPreferencesTo(service);
    });
    s << StartupStep::now(u"icon licence"_s, [] { registerIslamiconsLicense(); });
    s << StartupStep::awaitedAtMost(u"page patch"_s, kPagePatchLimitMs, [this] {
        if (isTestMode())
            return QtFuture::makeReadyFuture();
        installPagePatchBoot(m_clock);
        return PagePatchBoot::activateAtLaunch();
    });
    // Development only (scripts/run with SQ_TASMEE_SAMPLE=1): sample sittings from a sample voice.
    if (const QString seed = qEnvironmentVariable("SQ_TASMEE_SEED"); !seed.isEmpty())
        s << StartupStep::awaitedAtMost(u"sample sittings"_s, kSampleSittingsLimitMs, [seed] { return seedSampleSittings(seed); });
    s << StartupStep::now(u"root view"_s, [this] {
        setFamilyWebBase(endpoints::familyAppsWebBase());
        // Before a word card can report: the queue sends through the program's client.
        WordReports::configureShared(endpoints::wordReportServer(), &programHttpClient());
        m_window = m_showRootView ? m_showRootView() : nullptr;
        if (m_window)
            FrameScheduler::instance().setWindow(m_window);
    });
    s << StartupStep::started(u"page patch check"_s, [this] {
        return isTestMode() ? QtFuture::makeReadyFuture() : PagePatchBoot::checkLater(kPagePatchCheckDelayMs, m_clock);
    });
    s << StartupStep::now(u"after first frame scheduled"_s, [this] { scheduleAfterFirstFrame(); });
    return s;
}

void AppStartup::scheduleAfterFirstFrame()
{
    QPointer<AppStartup> self(this);
    FrameScheduler::instance().runAfterFrame(this, [self] {
        if (self)
            self->runAfterFirstFrame();
    });
}

void AppStartup::runAfterFirstFrame()
{
    if (m_afterFirstFrameDone)
        return;
    m_afterFirstFrameDone = true;
    StartupTrace::record(u"after first frame"_s);

    auto* work = new DelayedWork(m_clock, this);
    m_afterFirstFrame = work;
    Clock* clock = &m_clock;
    work->add(u"widget service"_s, [] {
        try {
            WidgetService::initialize().onFailed([] {});
        } catch (...) {
        }
    });
    work->add(u"widget updates"_s, [] {
        WidgetService::updateDailyAyah();
        WidgetService::initialize();
        WidgetService::pushDisplayPrefs();
        WidgetService::syncReadingStats();
    });
    work->add(u"reminders"_s, [] {
        rescheduleKhatmaReminders();
        QuranReminderScheduler::reschedule();
    });
    work->add(u"launch notification"_s, [] { NotificationService::shared().takeLaunchPayload(); });
    work->add(u"account sync"_s, [] { startAccountSync(); });
    work->add(u"printed ayah warm-up"_s, [] { PrintedAyahSource::warmUp(); }, kPrintedAyahWarmUpMs);
    work->add(u"index warm-up"_s, [] { warmFahrasOpenings(); }, kIndexWarmUpMs);
    work->add(u"support"_s, [] {
        debugLog(u"start-up: ", u"sync service: "_s + endpoints::syncServer().toString());
        AppSupport::listenForAnswers();
        AppSupport::warmUp();
    });
    if (AppCrashReports::probeRequested(endpoints::syncServer()))
        work->add(u"crash probe"_s, [] { AppCrashReports::raiseProbe(); }, kCrashProbeMs);
    work->add(u"note images"_s, [] { NoteImages::shared().prefetchAll(); }, kNoteImagesMs);
    work->add(u"word updates"_s, [clock] {
        ServiceRegistry& registry = ServiceRegistry::global();
        if (!registry.isRegistered<MushafWordRepository>()) {
            StartupTrace::record(u"word updates: no word repository"_s);
            return;
        }
        MushafWordRepository& words = registry.find<MushafWordRepository>();
        // The program's client when the audio wiring made it; the check cancels only its own
        // calls, so sharing it is safe. Without it the check brings a client of its own.
        struct WordCheck
        {
            std::unique_ptr<QtHttpClient> ownClient;
            std::unique_ptr<MushafWordUpdates> updates;
        };
        auto check = std::make_shared<WordCheck>();
        HttpClient* http = nullptr;
        if (registry.isRegistered<QuranAudioHttp>()) {
            http = &registry.find<QuranAudioHttp>().client();
        } else {
            check->ownClient = std::make_unique<QtHttpClient>();
            http = check->ownClient.get();
        }
        check->updates = std::make_unique<MushafWordUpdates>(
            words, words.store(), endpoints::at(endpoints::contentServer(), u"/mushaf/words/"_s), *http, *clock);
        check->updates->check().then(QCoreApplication::instance(), [check](MushafWordUpdateResult result) {
            debugLog(u"start-up: ", u"word updates: "_s + mushafWordUpdateResultName(result));
        });
    }, kWordUpdatesMs);
    work->add(u"word reports"_s, [] { WordReports::instance().flush(); }, kWordReportsMs);
    work->start();
}

} // namespace sq
