/*
 * Sets up the process and the QML engine, then hands over to AppStartup, which shows the first
 * window at its own step. The host calls sqAppBeforeStart first, for the allocator and atlas
 * settings, and sqAppMain once it has an engine. sqAppMain prepares that engine and gives
 * AppStartup showRootView as a callback. When called, showRootView lays a test pack over the page
 * art if one is named, takes a URL from rootViewUrl, loads it and returns the window it finds. In
 * test mode environment variables replace the root view with a gallery screen, and rootViewUrl
 * prepares the services that screen needs before it returns the URL.
 */
#include "app/app_image.h"

#include "app/app_startup.h"
#include "app/root_window.h"
#include "app/memory_probe.h"
#include "app/scene_graph_atlas.h"
#include "app/screenshot.h"
#include "core/assets/asset_bundle.h"
#include "core/main_window/frame_incubation_controller.h"
#include "core/async/allocator_arenas.h"
#include "core/platform/test_mode.h"
#include "core/theme/app_text_styles.h"
#include "data/mushaf/pack_overlay_bundle.h"
#include "data/note_images/note_images.h"
#include "features/books/books_gallery.h"
#include "features/khatma/khatma_gallery.h"
#include "features/library/tafsir_gallery.h"
#include "features/mawsuah/blocks/mawsuah_blocks_gallery.h"
#include "features/mawsuah/mawsuah_gallery.h"
#include "features/quran/index/index_gallery.h"
#include "features/quran_audio/reciter_artwork.h"
#include "features/quran/printed/views/printed_gallery.h"
#include "features/quran/reader/division_cards_gallery.h"
#include "features/quran/reader/reader_gallery.h"
#include "features/quran/reading_stats/reading_stats_gallery.h"
#include "features/quran/reflow/view/reflow_gallery.h"
#include "features/quran/study/study_console_gallery.h"
#include "features/quran/study/study_notes_gallery.h"
#include "features/quran/study/study_services.h"
#include "features/study/rasm/rasm_gallery.h"
#include "core/registry/service_registry.h"
#include "features/quran/word_study/word_study_gallery.h"
#include "features/search/search_gallery.h"
#include "features/study/bookmarks_notes/marks_notes_gallery.h"
#include "features/study/feature_browse/browse_gallery.h"
#include "features/study/sayings/sayings_gallery.h"
#include "features/study/shared/study_reader_gallery.h"
#include "features/tasmee/marks/tasmee_marks_gallery.h"
#include "app/service_endpoints.h"
#include "features/support/app_crash_reports.h"
#include "features/support/app_support.h"
#include "features/support/support_gallery.h"
#include "features/support/whats_new_gallery.h"
#include "packages/mushaf_pack/mushaf_pack_file.h"
#include "packages/qirfa_l10n/app_l10n_context.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickWindow>

namespace {

// Also serves as a marker: showRootView compares the chosen URL with this one, and only on a match
// passes the window to showRootWindow. A second URL for the root view would need the same
// treatment, or its window would stay hidden.
const QUrl kRootViewUrl(QStringLiteral("qrc:/qt/qml/Qirfa/App/qml/QirfaApp.qml"));

// In test mode SQ_GALLERY names a test screen shown instead of the root view.
QUrl rootViewUrl()
{
    // Choosing a URL has side effects here: many branches register services or sample data first.
    // They do it before returning because showRootView loads the URL straight afterwards, and the
    // screen's QML may ask for those services while it is being created.
    if (sq::isTestMode()) {
        // An unset variable reads as an empty string, which matches no branch and falls through to
        // the root view. Names are compared whole and with case, so "khatma_detail" is not taken
        // for "khatma", and "Kit" matches nothing.
        const QString gallery = qEnvironmentVariable("SQ_GALLERY");
        if (gallery == QLatin1String("page"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/PageView/qml/PageGalleryWindow.qml"));
        // Must stay above the plain "kit" test. Both accept SQ_GALLERY=kit, so with the order
        // turned round SQ_GALLERY_DEMO=tour would open the kit window and this branch would not be
        // reached.
        if (gallery == QLatin1String("kit") && qEnvironmentVariable("SQ_GALLERY_DEMO") == QLatin1String("tour"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Guide/qml/GuideGalleryWindow.qml"));
        if (gallery == QLatin1String("kit"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Kit/qml/KitGalleryWindow.qml"));
        // Three names lead to one window and one preparation. The URL returned is the same for
        // each, so it carries nothing about which of the names was asked for.
        if (gallery == QLatin1String("reader") || gallery == QLatin1String("share")
            || gallery == QLatin1String("studio")) {
            // Wherever a branch calls both this and StudyConsoleGallery::prepare, this call comes
            // first. Keep that order in new branches.
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Reader/qml/ReaderGalleryWindow.qml"));
        }
        // Prepares the reader's services alone, without the study console step that the "reader"
        // and "share" names above also run.
        if (gallery == QLatin1String("share_card")) {
            sq::ReaderGallery::ensureServices();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Share/qml/ShareCardGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("ticker")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            // Comes after both preparation calls, so the test settings are applied last, just
            // before the window is loaded. This is the one branch that applies them here.
            sq::ReaderGallery::applyTestSettings();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Ticker/qml/TickerGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("tray"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Tray/qml/TrayGalleryWindow.qml"));
        if (gallery == QLatin1String("shell")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/QuranShell/qml/ShellGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("marks")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Chrome/Marks/qml/MarksGalleryWindow.qml"));
        }
        // No preparation runs for this screen: the branch only picks the URL. The same goes for
        // the other branches made of a single return.
        if (gallery == QLatin1String("chrome"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Chrome/qml/ChromeGalleryWindow.qml"));
        if (gallery == QLatin1String("printed")) {
            sq::PrintedGallery::ensureServices();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Printed/qml/PrintedGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("search")) {
            sq::SearchGallery::ensureServices();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Search/qml/SearchGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("audio"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/QuranAudio/qml/AudioGalleryWindow.qml"));
        if (gallery == QLatin1String("settings"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/SettingsScreens/qml/SettingsGalleryWindow.qml"));
        if (gallery == QLatin1String("stats")) {
            sq::ReadingStatsGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/ReadingStats/qml/ReadingStatsGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("khatma") || gallery == QLatin1String("khatma_detail")) {
            // One window serves both names and the flag tells them apart: "khatma" passes false,
            // "khatma_detail" passes true.
            sq::KhatmaGallery::prepare(gallery == QLatin1String("khatma_detail"));
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Khatma/qml/KhatmaGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("index")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            // Added on top of the reader and study console steps, and run after them. The branches
            // below that need a further gallery of their own follow the same pattern: shared
            // services first, the screen's own preparation last.
            sq::IndexGallery::ensureServices();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Index/qml/IndexGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("menu"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Menu/qml/ReaderMenuGalleryWindow.qml"));
        if (gallery == QLatin1String("reflow")) {
            sq::ReflowGallery::ensureServices();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Reflow/qml/ReflowGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("reader-settings"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/ReaderSettings/qml/ReaderSettingsGalleryWindow.qml"));
        if (gallery == QLatin1String("word_study")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            sq::WordStudyGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/WordStudy/qml/WordStudyGalleryWindow.qml"));
        }
        // Runs the same three steps as "word_study" and differs only in the window. A change to
        // what WordStudyGallery::prepare sets up therefore reaches both screens.
        if (gallery == QLatin1String("word_report")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            sq::WordStudyGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/WordStudy/qml/WordReportGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("support")) {
            sq::SupportGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Support/qml/SupportGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("notices")) {
            sq::WhatsNewGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Support/qml/WhatsNewGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("support_console")) {
            // Points support at the sync server by hand, the same endpoint that AppStartup gives
            // to the crash reports. No gallery preparation runs in this branch.
            sq::AppSupport::setServiceOrigin(sq::endpoints::syncServer());
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Support/qml/SupportConsoleGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("study")) {
            sq::StudyConsoleGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyConsoleGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("tafsir")) {
            sq::ReaderGallery::ensureServices();
            sq::TafsirGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Library/qml/TafsirGalleryWindow.qml"));
        }
        // Shares its two preparation steps with "tafsir" above and with "tafsir_books" and
        // "library_packs" below; the window is what changes.
        if (gallery == QLatin1String("tafsir_under")) {
            sq::ReaderGallery::ensureServices();
            sq::TafsirGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Library/qml/TafsirUnderGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("tafsir_books") || gallery == QLatin1String("library_packs")) {
            sq::ReaderGallery::ensureServices();
            sq::TafsirGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Library/qml/LibraryGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("books")) {
            sq::BooksGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Books/qml/BooksGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("marks_notes")) {
            sq::ReaderGallery::ensureServices();
            sq::MarksNotesGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Study/bookmarks_notes/qml/MarksNotesGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("study_reader")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            sq::StudyReaderGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Study/qml/StudyReaderGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("browse")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyConsoleGallery::prepare();
            sq::BrowseGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Study/feature_browse/qml/BrowseGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("sayings")) {
            sq::SayingsGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Study/sayings/qml/SayingsGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("study_notes")) {
            sq::ReaderGallery::ensureServices();
            sq::StudyNotesGallery::prepare();
            // The root view's binding, which names the content service, is not run here.
            sq::NoteImages::setContentHost(sq::endpoints::contentServer());
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Study/qml/StudyNotesGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("rasm")) {
            sq::ReaderGallery::ensureServices();
            sq::RasmGallery::prepare();
            // Registers into the global registry, which is shared by the whole process, and does
            // so after the reader's services and the gallery's own preparation.
            sq::registerStudyServices(sq::ServiceRegistry::global());
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Study/rasm/qml/RasmGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("division_cards")) {
            sq::ReaderGallery::ensureServices();
            sq::DivisionCardsGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Reader/qml/DivisionCardsGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("tasmee_store"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Tasmee/history/qml/TasmeeStoreGalleryWindow.qml"));
        if (gallery == QLatin1String("tasmee_history")) {
            // Needs two sets of services, the reader's and the printed page's, while
            // "tasmee_store" just above opens with neither.
            sq::ReaderGallery::ensureServices();
            sq::PrintedGallery::ensureServices();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Tasmee/history/qml/TasmeeHistoryGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("tasmee_marks")) {
            sq::ReaderGallery::ensureServices();
            sq::TasmeeMarksGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Tasmee/marks/qml/TasmeeMarksGalleryWindow.qml"));
        }
        // Like the reader names, these three open one window after one preparation, and the name
        // itself is not passed on from here.
        if (gallery == QLatin1String("mawsuah") || gallery == QLatin1String("mawsuah_topics")
            || gallery == QLatin1String("mawsuah_article")) {
            sq::MawsuahGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Mawsuah/qml/MawsuahGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("mawsuah_blocks")) {
            sq::MawsuahBlocksGallery::prepare();
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Mawsuah/Blocks/qml/MawsuahBlocksGalleryWindow.qml"));
        }
        if (gallery == QLatin1String("onboarding"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Onboarding/qml/OnboardingGalleryWindow.qml"));
    }
    // Reached outside test mode, and in test mode also when SQ_GALLERY is unset or holds a name
    // not listed above. A misspelt gallery name therefore opens the real root view, with no
    // message.
    return kRootViewUrl;
}

// In test mode SQ_GALLERY_PACK names a mushaf pack whose members the page art reads first,
// as an active page patch's would be.
void installGalleryPack()
{
    const QString path = qEnvironmentVariable("SQ_GALLERY_PACK");
    // Both conditions must hold, so a variable left set in the environment has no effect on a
    // normal run, and a test run without it keeps the asset source it already has.
    if (!sq::isTestMode() || path.isEmpty())
        return;
    // A test pack that cannot be opened must not stop the start: the error is logged, setBundle is
    // not reached and the earlier source stays in use.
    try {
        // result() blocks the calling thread until the pack is open, and rethrows here an
        // exception the future holds. The wait is accepted so that the pack is in place before the
        // view loads.
        std::shared_ptr<sq::MushafPackFile> pack = sq::MushafPackFile::open(path).result();
        // The overlay is built from a list, here of one pack, with the application's own bundle
        // behind it.
        sq::MushafAssetSource::setBundle(std::make_shared<sq::PackOverlayBundle>(
            QList<std::shared_ptr<sq::MushafPackFile>>{pack}, sq::applicationMushafAssetBundle()));
    } catch (const std::exception& e) {
        qWarning("SQ_GALLERY_PACK: %s", e.what());
    }
}

// Called by AppStartup in its "root view" step, after settings, language and audio services have
// been set up. The window returned goes on to the FrameScheduler; on null that step skips it.
QQuickWindow* showRootView(QQmlApplicationEngine* engine)
{
    // Has to come before the load, since page art may be read as soon as the view's objects exist.
    installGalleryPack();
    const QUrl url = rootViewUrl();
    // For a qrc URL the object tree is built before load returns, so the root objects can be
    // searched on the next lines without waiting for a signal.
    engine->load(url);
    QQuickWindow* window = nullptr;
    // A root object need not be a window. The cast gives null for one that is not, so the loop
    // ends either on the first real window or with null after the last object.
    for (QObject* root : engine->rootObjects()) {
        if ((window = qobject_cast<QQuickWindow*>(root)))
            break;
    }
    // The exit is queued rather than called directly because QCoreApplication::exit has no effect
    // until the event loop is running. Queued, it is carried out by the loop whenever that starts.
    if (!window) {
        // No window, nothing to run: the program ends with 1.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        return nullptr;
    }
    // Needs both the engine and the window, so it can only follow a successful load. It is
    // installed for the gallery windows as well as for the root view.
    sq::FrameIncubationController::installOn(engine, window);
    // The root view is created hidden and shown once, already placed; the test screens keep
    // their own windows.
    if (url == kRootViewUrl)
        sq::showRootWindow(window, sq::isTestMode() ? sq::ScreenshotOnFirstFrames::sizeFromEnvironment() : QSize());
    return window;
}

} // namespace

// C linkage keeps the symbol's plain name, so the host needs no C++ name mangling to find it.
// Nothing here may rely on qApp, since the application object does not exist yet.
extern "C" void sqAppBeforeStart()
{
    // One arena for the UI thread, one shared by every other thread.
    sq::limitAllocatorArenas(2);
    // Large blocks (page images, textures in plain memory) mapped apart and given back when freed.
    sq::fixAllocatorMmapThreshold(sq::kAllocatorMmapThreshold);
    // The scene graph's texture atlas sized for the program's small images, not the window.
    sq::chooseSceneGraphAtlas();
}

// Everything done to the engine here precedes startup->run(), because the sequence may load the
// view and QML created earlier would miss the setting. Keep new engine set-up above that call.
extern "C" void sqAppMain(QQmlApplicationEngine* engine)
{
    // The shipped fonts, when the asset folder has them; the installed families otherwise.
    sq::AppFonts::installBundled(sq::AssetBundle::root() + QStringLiteral("/assets/fonts"));

    // Module names are looked up under this prefix: the import of Qirfa.Search that
    // AppNavigator::screenFor writes is found at qrc:/qt/qml/Qirfa/Search.
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    sq::AppLocalizationsDelegate().installOn(engine);
    sq::installReciterArtwork(*engine);
    // Covers a view that fails to load, while showRootView covers one that loads without a window.
    // Both ask for exit code 1, so it does not matter if a single failure triggers the two of
    // them.
    QObject::connect(engine, &QQmlApplicationEngine::objectCreationFailed, qApp,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // Limited to test mode and done before the load, so the first frames of the window are not
    // missed. The memory probe below is not tied to test mode.
    if (sq::isTestMode())
        sq::ScreenshotOnFirstFrames::installFromEnvironment(engine);
    sq::MemoryProbe::installFromEnvironment(engine);
    // Its view errors reach the crash reporter once start-up has installed it.
    sq::AppCrashReports::watchEngine(engine);

    // Start-up runs on the engine's event loop and shows the root view (or the test screen
    // SQ_GALLERY names) at its step.
    auto* startup = new sq::AppStartup([engine] { return showRootView(engine); }, sq::Clock::system(), engine);
    // The future that run() returns is dropped, so nobody here waits for the sequence. The object
    // is a child of the engine and dies with it, which keeps the engine pointer captured by the
    // callback valid for as long as the callback exists.
    startup->run();
}
