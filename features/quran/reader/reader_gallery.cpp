/*
 * Puts the reader into a chosen state for its test screen, driven by SQ_GALLERY_* environment
 * variables. ensureServices() fills the gaps in the global service registry, which the other
 * methods then draw on; outside test mode they change nothing, though openStartSearch() still
 * calls back. Most of the work is asynchronous: a variable is parsed, a region, word asset or page
 * count is requested, and whenFinished() acts on the answer, giving up quietly when there is none.
 * The screen and its items may go away meanwhile, so callbacks that use them hold QPointers and
 * test them first.
 */
#include "features/quran/reader/reader_gallery.h"

#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/library/library_repository.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "core/async/when_finished.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/controller/quran_controller.h"
#include "packages/quran_audio/quran_audio_service.h"
#include <algorithm>
#include <QtCore/QPointer>
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "features/quran/reader/leaf_page_cards.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/share/export_progress_overlay.h"
#include "features/quran/share/mushaf_export_service.h"
#include "features/quran/share/share_menus.h"
#include "features/quran/share/ayah_image_studio.h"
#include "features/quran/share/share_card_gallery.h"
#include "features/quran/tray_tools/tray_tools.h"
#include "features/quran/overlays/recitation_fixture_timings.h"
#include "features/quran/overlays/recitation_word_timings.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/overlays/word_glow_cache.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <array>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtQml/QJSValue>

namespace sq {

namespace {

// The milliseconds between two words of the test screen's recitation.
constexpr int kGalleryWordStepMs = 700;

// SQ_GALLERY_RECITE="2:2:3": a recited word (surah, ayah, word); none otherwise.
std::optional<std::array<int, 3>> recitedWordFromEnvironment()
{
    // All three numbers are required, so "2:2" does not match here and is left to ayahsFromText(),
    // which in turn refuses "2:2:3". One variable can thus ask for either kind of recitation.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+):(\\d+):(\\d+)$"));
    const auto match = pattern.match(qEnvironmentVariable("SQ_GALLERY_RECITE").trimmed());
    if (!isTestMode() || !match.hasMatch())
        return std::nullopt;
    return std::array<int, 3>{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

} // namespace

// Each registration is skipped where the service already exists, so a repeated call replaces none
// of them. The printed-word services come first because the timings below need the word
// repository; the export block further down then finds both and leaves them alone.
void ReaderGallery::ensureServices()
{
    ServiceRegistry& r = ServiceRegistry::global();
    const bool recitesWord = recitedWordFromEnvironment().has_value();
    // The reflowed text (SQ_GALLERY_REFLOW) is cut from the printed words too.
    const bool wordsNeeded = !qEnvironmentVariable("SQ_GALLERY_SELECT").isEmpty() || recitesWord
        || !qEnvironmentVariable("SQ_GALLERY_REFLOW").isEmpty();
    // Only test mode with a selection, a recited word or reflowed text registers the word
    // repository at this point. In other runs it is registered lazily, together with the export
    // service.
    if (isTestMode() && wordsNeeded && !r.isRegistered<MushafWordRepository>()) {
        r.put<MushafWordRepository>(std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()));
        r.lazyPut<MushafInkRepository>([&r] { return std::make_unique<MushafInkRepository>(r.find<MushafWordRepository>()); });
    }
    // The recited word's frame follows timings made from the printed words; SQ_GALLERY_GLOW
    // "direct" holds the glow image back, so the frame shows its direct blur.
    if (recitesWord && r.isRegistered<MushafWordRepository>()) {
        MushafWordRepository* words = &r.find<MushafWordRepository>();
        // The surah comes with each request, while the asset comes from the repository's load().
        // With no asset the answer is nullopt, so no timings are made up.
        RecitationWordTimings::install([words](const QString&, int surah) {
            return words->load().then(qApp, [surah](std::shared_ptr<const MushafWordAsset> asset) {
                return asset ? std::optional(printedWordTimings(*asset, surah, kGalleryWordStepMs)) : std::nullopt;
            });
        });
        if (qEnvironmentVariable("SQ_GALLERY_GLOW") == u"direct")
            WordGlowCache::instance().holdForTesting(true);
    }
    SettingsController::ensureRegistered();
    if (!r.isRegistered<QuranRepository>())
        r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
    if (!r.isRegistered<ThumunRepository>())
        r.lazyPut<ThumunRepository>([] { return std::make_unique<ThumunRepository>(); });
    if (!r.isRegistered<LibyanMushafGeometryRepository>())
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    if (!r.isRegistered<QuranAudioService>())
        r.lazyPut<QuranAudioService>([] { return std::make_unique<QuranAudioService>(); });
    if (!r.isRegistered<QuranController>())
        r.lazyPut<QuranController>([] { return std::make_unique<QuranController>(); });
    // The surah card's export.
    if (!r.isRegistered<MushafExportService>()) {
        if (!r.isRegistered<MushafWordRepository>())
            r.lazyPut<MushafWordRepository>([] { return std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()); });
        if (!r.isRegistered<MushafInkRepository>())
            r.lazyPut<MushafInkRepository>([&r] { return std::make_unique<MushafInkRepository>(r.find<MushafWordRepository>()); });
        // The factory looks its three repositories up when it runs, so all of them have to be
        // registered by then: geometry and Quran text above, ink just before this.
        r.lazyPut<MushafExportService>([&r] {
            return std::make_unique<MushafExportService>(r.find<LibyanMushafGeometryRepository>(),
                                                         r.find<MushafInkRepository>(), r.find<QuranRepository>());
        });
    }
    // The page cards' tafsir choice lists the library's books.
    if (!r.isRegistered<LibraryRepository>())
        r.lazyPut<LibraryRepository>([] { return std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>()); });
}

void ReaderGallery::applyTestSettings()
{
    if (!isTestMode())
        return;
    SettingsController& settings = SettingsController::ensureRegistered();
    // Kept as a lambda because it runs either at once or when the settings report ready, as
    // decided at the end of this method. A variable that is unset or has an unknown value leaves
    // its setting as it is.
    const auto apply = [&settings] {
        const QString theme = qEnvironmentVariable("SQ_GALLERY_THEME");
        if (theme == u"light" || theme == u"dark")
            settings.setThemeMode(theme);
        // Black is the dark mode plus the OLED switch. "dark" alone sets only the mode and leaves
        // that switch as it was stored.
        if (theme == u"black") {
            settings.setThemeMode(QStringLiteral("dark"));
            settings.setDarkOled(true);
        }
        // The whole printed page, framed.
        if (qEnvironmentVariable("SQ_GALLERY_FULL_PAGE") == u"1")
            settings.setReaderFullPageFrame(true);
        // The reflowed text at that zoom ("1.6").
        if (const double reflow = qEnvironmentVariable("SQ_GALLERY_REFLOW").toDouble(); reflow > 0)
            ReflowPrefs::instance().setZoom(reflow);
        const QString layout = qEnvironmentVariable("SQ_GALLERY_LAYOUT");
        // The single-page setting stands for continuous scroll: "continuous" stores true and
        // "paged" stores false.
        if (layout == u"continuous" || layout == u"paged")
            settings.setReaderSinglePage(layout == u"continuous");
    };
    // The tray's mode, before any tray opens.
    const QString trayMode = qEnvironmentVariable("SQ_GALLERY_TRAY_MODE");
    if (trayMode == u"full" || trayMode == u"compact") {
        const TrayMode mode = trayMode == u"full" ? TrayMode::Full : TrayMode::Compact;
        // The tray mode has its own asynchronous load, independent of the settings. It is compared
        // only after that load, so the stored mode is known and an equal one is not set again.
        TrayTools::load().then(QCoreApplication::instance(), [mode] {
            if (TrayTools::mode() != mode)
                TrayTools::setMode(mode);
        });
    }
    // Changing settings before they have loaded is avoided by waiting for ready. The connection
    // fires once, so a later ready signal does not put the test values back over changes made on
    // the screen.
    if (settings.isReady())
        apply();
    else
        QObject::connect(&settings, &SettingsController::ready, &settings, apply, Qt::SingleShotConnection);
}

namespace {

// "2:255" or "2:1-5": surah, first and last ayah; none for anything else.
std::optional<AyahRange> ayahsFromText(const QString& text)
{
    // "2:1-5" gives surah 2, ayahs 1 to 5; "2:255" has no third group, so its last ayah equals its
    // first, 255. Neither the bounds nor the order of the numbers is checked here; callers rely on
    // the region lookup returning nothing for an ayah it doesn't know.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+):(\\d+)(?:-(\\d+))?$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int from = match.captured(2).toInt();
    const int to = match.captured(3).isEmpty() ? from : match.captured(3).toInt();
    return AyahRange{match.captured(1).toInt(), from, to};
}

} // namespace

namespace {

// A playing recitation at the printed word, its position moving on in real time with
// SQ_GALLERY_RECITE_WALK=1 (the frame then walks word by word and hops to the next line).
void reciteGalleryWord(QuranController* controller, std::array<int, 3> word, bool pageGiven)
{
    // The word load and the page lookup further down run side by side, so the page may open before
    // or after the recitation is published. Without a word repository neither is started.
    ServiceRegistry& r = ServiceRegistry::global();
    if (!r.isRegistered<MushafWordRepository>())
        return;
    const auto [surah, ayah, position] = word;
    whenFinished(controller, r.find<MushafWordRepository>().load(),
                 [surah, ayah, position](QuranController& c, QFuture<std::shared_ptr<const MushafWordAsset>> done) {
                     // A future may finish without a result, for instance when cancelled, and
                     // result() may be called only when there is one. The same test guards the
                     // other lookups here.
                     const auto asset = done.isValid() && done.resultCount() ? done.result() : nullptr;
                     if (!asset)
                         return;
                     // Built with the same step as the timings installed by ensureServices(), so
                     // the position published here falls on the same word that the frame looks up.
                     const DoreSurahAlignment timings = printedWordTimings(*asset, surah, kGalleryWordStepMs);
                     const std::optional<AudioDuration> start = printedWordStart(timings, *asset, surah, ayah, position);
                     if (!start)
                         return;
                     // Every call publishes a complete playing state for the same ayah; only the
                     // position differs.
                     const auto publish = [surah, ayah](AudioDuration at) {
                         QuranAudioPlaybackState playing;
                         playing.status = QuranPlaybackStatus::playing;
                         playing.voiceId = QStringLiteral("gallery");
                         playing.surahNumber = surah;
                         playing.ayahNumber = ayah;
                         playing.position = at;
                         ServiceRegistry::global().find<QuranAudioService>().setStateForTesting(playing);
                     };
                     // Starting 100 ms in puts the position inside the word rather than on its
                     // boundary. A word starting at 1400 ms is published at 1500 ms, and with
                     // words 700 ms apart a walk reaches 2200 ms after 700 ms, again 100 ms into a
                     // word.
                     const AudioDuration from = *start + std::chrono::milliseconds(100);
                     publish(from);
                     if (qEnvironmentVariable("SQ_GALLERY_RECITE_WALK") != u"1")
                         return;
                     // The controller owns the timer, so the walk lasts until the controller is
                     // destroyed; it isn't stopped at the end of the ayah.
                     auto* walk = new QTimer(&c);
                     auto since = std::make_shared<QElapsedTimer>();
                     since->start();
                     walk->setInterval(40);
                     QObject::connect(walk, &QTimer::timeout, walk, [publish, from, since] {
                         // The position comes from the elapsed time, not from counting ticks, so
                         // late 40 ms ticks make the walk coarser but never slower.
                         publish(from + std::chrono::milliseconds(since->elapsed()));
                     });
                     walk->start();
                 });
    if (!pageGiven) {
        whenFinished(controller, controller->ayahRegion(surah, ayah),
                     [](QuranController& c, QFuture<std::optional<LibyanAyahRegion>> done) {
                         const auto region = done.isValid() && done.resultCount() ? done.result() : std::nullopt;
                         if (region)
                             c.navigateToPage(region->startPage());
                     });
    }
}

// Picks the range as a hold across two ayahs would, and opens its first page when asked.
void pickGalleryRange(QuranController* controller, AyahRange range, bool openPage)
{
    // The two ends are looked up one after the other, and the selection is touched only when both
    // are known. An unknown last ayah therefore leaves no half-made range behind.
    whenFinished(controller, controller->ayahRegion(range.surah, range.fromAyah),
                 [range, openPage](QuranController& c, QFuture<std::optional<LibyanAyahRegion>> first) {
                     const auto anchor = first.isValid() && first.resultCount() ? first.result() : std::nullopt;
                     if (!anchor)
                         return;
                     whenFinished(&c, c.ayahRegion(range.surah, range.toAyah),
                                  [anchor, openPage](QuranController& c, QFuture<std::optional<LibyanAyahRegion>> last) {
                                      const auto end = last.isValid() && last.resultCount() ? last.result() : std::nullopt;
                                      if (!end)
                                          return;
                                      // begin() sets the anchor that complete() extends from, so
                                      // the order matters. The page opened afterwards is the
                                      // anchor's, even when the range ends on a later one.
                                      c.rangeSelection()->begin(*anchor);
                                      c.rangeSelection()->complete(*end);
                                      if (openPage)
                                          c.navigateToPage(anchor->startPage());
                                  });
                 });
}

} // namespace

void ReaderGallery::pickRange(QuranController* controller, const QString& text)
{
    if (!isTestMode() || !controller)
        return;
    // Text that doesn't parse is ignored. Unlike the range in applyTestOverlays(), this one opens
    // its page whatever SQ_GALLERY_PAGE says.
    if (const auto range = ayahsFromText(text))
        pickGalleryRange(controller, *range, true);
}

void ReaderGallery::applyTestOverlays(QuranController* controller)
{
    if (!isTestMode() || !controller)
        return;
    // An unset or non-numeric variable reads as 0, so only a positive page number counts as given.
    // The flag is consulted by the range and recitation branches, not by the ayah navigation.
    const bool pageGiven = qEnvironmentVariableIntValue("SQ_GALLERY_PAGE") > 0;
    // Only the start of the text is used: "2:1-5" navigates to 2:1.
    if (const auto ayah = ayahsFromText(qEnvironmentVariable("SQ_GALLERY_AYAH")))
        controller->navigateToAyah(ayah->surah, ayah->fromAyah);
    if (const auto range = ayahsFromText(qEnvironmentVariable("SQ_GALLERY_RANGE")))
        pickGalleryRange(controller, *range, !pageGiven);
    if (const auto word = recitedWordFromEnvironment())
        reciteGalleryWord(controller, *word, pageGiven);
    // Reads the same variable as the branch above, but the two patterns exclude each other, so at
    // most one recitation is published. This one names the ayah and sets no position, so no
    // particular word is aimed at.
    if (const auto recite = ayahsFromText(qEnvironmentVariable("SQ_GALLERY_RECITE"))) {
        QuranAudioPlaybackState playing;
        playing.status = QuranPlaybackStatus::playing;
        playing.voiceId = QStringLiteral("gallery");
        playing.surahNumber = recite->surah;
        playing.ayahNumber = recite->fromAyah;
        ServiceRegistry::global().find<QuranAudioService>().setStateForTesting(playing);
        if (!pageGiven) {
            whenFinished(controller, controller->ayahRegion(recite->surah, recite->fromAyah),
                         [](QuranController& c, QFuture<std::optional<LibyanAyahRegion>> done) {
                             const auto region = done.isValid() && done.resultCount() ? done.result() : std::nullopt;
                             if (region)
                                 c.navigateToPage(region->startPage());
                         });
        }
    }
}

void ReaderGallery::openStartSearch(const QJSValue& done)
{
    QJSValue call = done;
    const int searchHits = isTestMode() ? qEnvironmentVariableIntValue("SQ_GALLERY_SEARCH") : 0;
    auto* controller = ServiceRegistry::global().tryFind<QuranController>();
    // The callback must run on this path too, because the reader's start waits for it: with no
    // search asked for, or no controller, it is called straight away.
    if (searchHits <= 0 || !controller) {
        if (call.isCallable())
            call.call();
        return;
    }
    // A search cursor of that many hits (ayahs 2:1 onwards), at its first, held before the
    // reader starts: the screen opens under it as it does coming back from the search.
    QList<SearchCursorHit> hits;
    // Surah 2 has 286 ayahs, which caps the list: 120 gives 2:1 to 2:120, while 300 gives 286
    // hits.
    for (int ayah = 1; ayah <= std::min(searchHits, 286); ++ayah)
        hits.append({2, ayah});
    // The bool result is not looked at, so the reader starts whether or not the search result
    // could be opened.
    whenFinished(controller, controller->openSearchResult(hits, 0, QStringLiteral("gallery")),
                 [call](QuranController&, QFuture<bool>) mutable {
                     if (call.isCallable())
                         call.call();
                 });
}

QString ReaderGallery::testEnvironment(const QString& name)
{
    if (!isTestMode())
        return {};
    // The byte array from toLocal8Bit() is a temporary that lives until the end of this statement,
    // long enough for the lookup to read its pointer.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

} // namespace sq

namespace sq {

void ReaderGallery::applyTestFrame(MushafReaderScreenState* screen)
{
    if (!isTestMode() || !screen || !screen->fullPage())
        return;
    bool ok = false;
    // The variable has two uses, kept apart by the strict bounds: "0.4" holds the frame at 0.4,
    // while "1" fails t < 1 here and is handled as a setting by applyTestSettings(). Unset or
    // non-numeric text clears ok.
    const double t = qEnvironmentVariable("SQ_GALLERY_FULL_PAGE").toDouble(&ok);
    if (ok && t > 0 && t < 1)
        screen->fullPage()->holdAt(t);
}

void ReaderGallery::applyTestSelection(MushafReaderScreenState* screen)
{
    if (!isTestMode() || !screen || !screen->controller())
        return;
    // The word part is optional as a whole: "2:255@3-5" yields the words 3, 4 and 5, and "2:255"
    // an empty list, which selects the ayah alone. A reversed pair such as "5-3" also ends up with
    // an empty list.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+):(\\d+)(?:@(\\d+)-(\\d+))?$"));
    const auto match = pattern.match(qEnvironmentVariable("SQ_GALLERY_SELECT").trimmed());
    if (!match.hasMatch())
        return;
    const int surah = match.captured(1).toInt();
    const int ayah = match.captured(2).toInt();
    QList<int> words;
    if (!match.captured(3).isEmpty()) {
        for (int w = match.captured(3).toInt(); w <= match.captured(4).toInt(); ++w)
            words << w;
    }
    // The lookup is tied to the controller, not to the screen, so the screen needs its own guard
    // in case it is gone when the region arrives.
    QPointer<MushafReaderScreenState> target(screen);
    whenFinished(screen->controller(), screen->controller()->ayahRegion(surah, ayah),
                 [target, surah, ayah, words](QuranController& c, QFuture<std::optional<LibyanAyahRegion>> done) {
                     const auto region = done.isValid() && done.resultCount() ? done.result() : std::nullopt;
                     if (!region || !target)
                         return;
                     const int page = region->startPage();
                     // The page is opened before the selection is handed over, since the selection
                     // names that page as its place.
                     c.navigateToPage(page);
                     target->selection()->handTo({page, surah, ayah, words});
                 });
}

void ReaderGallery::applyTestMenu(QQuickItem* context, QuranController* controller)
{
    // Outside test mode the name stays empty, so the one check below covers that case as well.
    const QString menu = isTestMode() ? qEnvironmentVariable("SQ_GALLERY_MENU") : QString();
    if (menu.isEmpty() || !context || !controller)
        return;
    QPointer<QQuickItem> guard(context);
    // The timer is bound to the context item, not to the controller, so the controller is tested
    // separately before its surah list is read.
    QPointer<QuranController> surahs(controller);
    // After the page has settled, so the menu opens over a drawn reader.
    QTimer::singleShot(1500, context, [guard, surahs, menu] {
        if (!guard)
            return;
        const QSizeF size(guard->width(), guard->height());
        if (menu == u"ayah" || menu == u"passage") {
            const bool passage = menu == u"passage";
            // No real button was pressed, so a 44 by 44 rectangle stands in as the sheet's origin.
            // In a 1000 by 800 item the passage one is at (478, 724) and the ayah one at (916,
            // 650).
            const QRectF button = passage ? QRectF(size.width() / 2 - 22, size.height() - 76, 44, 44)
                                          : QRectF(size.width() - 84, size.height() - 150, 44, 44);
            showAyahShareSheet(guard, button, passage);
            return;
        }
        // "surah:" is six characters long, so "surah:18" leaves "18". Any other text, or a tail
        // that is no number, becomes 0 and is refused by the 1 to 114 check.
        const int surah = menu.startsWith(u"surah:") ? menu.mid(6).toInt() : 0;
        auto* service = ServiceRegistry::global().tryFind<MushafExportService>();
        if (surah < 1 || surah > 114 || !service)
            return;
        // The number serves as the name until the list supplies one, so the sheet has a title even
        // when the controller is gone.
        QString name = QString::number(surah);
        if (surahs) {
            for (const SurahModel& s : surahs->surahs()) {
                if (s.num == surah)
                    name = s.nameAr;
            }
        }
        whenFinished(guard.data(), service->surahPageCount(surah), [name](QQuickItem& item, QFuture<int> pages) {
            if (pages.resultCount() && pages.result() > 0)
                showSurahExportSheet(&item, pages.result(), name);
        });
    });
}

void ReaderGallery::applyTestStudio(QQuickItem* context, MushafReaderScreenState* screen)
{
    if (!isTestMode() || qEnvironmentVariable("SQ_GALLERY") != u"studio" || !context || !screen)
        return;
    // An unset variable falls back to 2:255, whereas one that is set but can't be parsed opens
    // nothing.
    const std::optional<ShareCardGallery::Passage> passage =
        ShareCardGallery::parsePassage(qEnvironmentVariable("SQ_GALLERY_AYAH", QStringLiteral("2:255")));
    if (!passage)
        return;
    const int surah = passage->surah;
    const int first = passage->first;
    const int last = passage->last;
    QPointer<QQuickItem> guard(context);
    QPointer<MushafReaderScreenState> reader(screen);
    // The delay lets the reader stand first. The item, the screen and the service are all tested
    // again when the timer fires, because each may have changed since the call.
    QTimer::singleShot(1500, context, [guard, reader, surah, first, last] {
        auto* service = ServiceRegistry::global().tryFind<MushafExportService>();
        if (!guard || !reader || !service)
            return;
        QString name = QString::number(surah);
        if (QuranController* controller = reader->controller()) {
            for (const SurahModel& s : controller->surahs()) {
                if (s.num == surah)
                    name = s.nameAr;
            }
        }
        // A single ayah gives the name and one number, as in "name-255"; a passage gives both
        // ends, as in "name-8-9".
        const QString base = first == last ? QStringLiteral("%1-%2").arg(name).arg(first)
                                           : QStringLiteral("%1-%2-%3").arg(name).arg(first).arg(last);
        // Taken now and copied into the callback, so the studio can still open if the reader goes
        // away while the subject is being made.
        const MushafPalette palette = reader->mushafPalette();
        // The caption is built from the first ayah only, also for a passage; the subject itself
        // gets both ends.
        whenFinished(guard.data(), service->passageSubject(MushafExportService::ayahCardCaption(name, first), first, last, surah),
                     [palette, base](QQuickItem& item, QFuture<MushafCardSubjectPtr> made) {
                         const MushafCardSubjectPtr subject = made.resultCount() ? made.result() : nullptr;
                         if (subject)
                             showAyahImageStudio(&item, std::nullopt, base, palette, base, subject);
                     });
    });
}

void ReaderGallery::applyTestExport(QQuickItem* context, QuranController* controller)
{
    // The variable is a surah number, not a page. Unset or non-numeric text reads as 0 and stops
    // at the range check, as does anything above 114.
    const int surah = isTestMode() ? qEnvironmentVariableIntValue("SQ_GALLERY_EXPORT") : 0;
    if (surah < 1 || surah > 114 || !controller || !context)
        return;
    controller->navigateToSurah(surah);
    // Held for the life of the test screen.
    static std::unique_ptr<ExportProgressOverlay> overlay;
    // The pointer is static, so the overlay outlives this call; a second call replaces it and
    // destroys the one before. Nothing is exported here: the overlay is only shown with its texts.
    overlay = readerExportProgress(context);
    // This text stands until the page range arrives, and stays if there is no geometry repository
    // or no range for the surah.
    overlay->show(LeafPageCards::preparingSurahText());
    QPointer<QQuickItem> guard(context);
    auto* geometry = ServiceRegistry::global().tryFind<LibyanMushafGeometryRepository>();
    if (!geometry)
        return;
    whenFinished(controller, geometry->pageRangeForSurah(surah),
                 [guard](QuranController&, QFuture<std::optional<LibyanPageRange>> done) {
                     const auto range = done.isValid() && done.resultCount() ? done.result() : std::nullopt;
                     // Both ends of the range count, hence the + 1: pages 10 to 14 make 5, and the
                     // text shows page 1 of those. The overlay is updated only while the context
                     // item still exists.
                     if (guard && range && overlay)
                         overlay->update(LeafPageCards::preparingPageText(1, range->last - range->first + 1));
                 });
}

} // namespace sq
