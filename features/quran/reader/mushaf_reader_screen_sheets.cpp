// The reader screen's sheets and smaller commands, wired to its own state: the settings,
// downloads and index sheets (ReaderSheets), the menu's commands (ReaderMenuCommands), the
// guided tour's start (ReaderGuideStart), the pull down for search (ReaderSearchPull), the
// picked range's bar (ReaderRangeActions) and the ticker's marks (ReaderTickerMarks).

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/share/system_share.h"
#include "core/guide/guide_service.h"
#include "core/kit/app_toast.h"
#include "core/platform/error.h"
#include "core/platform/haptics.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/library/tafsir_under_place_on_page.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "features/quran/reader/reader_recitation_commands.h"
#include "features/quran/share/ayah_card_share.h"
#include "features/quran/share/mushaf_export_service.h"
#include "features/quran/share/share_menus.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"

namespace sq {

// Builds the helper objects behind the reader's sheets, menu, tour, search pull, range bar and
// ticker marks, and hands each one a set of callbacks instead of the screen itself. The
// constructor runs this before start() sets m_ctrl, so most callbacks that need the controller
// test it and fall back to an empty answer. They read the screen's state when called, not when
// composed. start() later connects the signals that need the controller, and tearDown() disposes
// the helpers.
void MushafReaderScreenState::composeSheetsAndCommands()
{
    // Shared by the range bar's toast port and its shareText continuation; each keeps its own
    // copy, so it outlives this function.
    const auto toast = [this](const ToastRequest& request) { showToast(request); };

    // The sheets; each pauses the auto-scroll.
    ReaderSheets::Ports sheets;
    sheets.mounted = [this] { return mounted(); };
    sheets.pauseAutoScroll = [this] { pauseAutoScroll(); };
    sheets.cancelAutoHide = [this] { m_bars->cancelAutoHide(); };
    // The snapshot is taken before the bars are hidden, since reading it afterwards would record
    // the hidden state. With the controls hidden and the page chrome shown it holds {false, true},
    // and restoreBars passes the same pair back when the sheet is done.
    sheets.lowerBars = [this] {
        const ReaderSheets::Lowered was{controlsVisible(), pageChromeVisible()};
        m_bars->hideControlsForSheet();
        return was;
    };
    sheets.restoreBars = [this](const ReaderSheets::Lowered& was) {
        m_bars->restoreReaderChromeAfterSheet(was.controlsVisible, was.pageChromeVisible);
    };
    sheets.reapplyKeepAwake = [this] { applyKeepAwake(); };
    sheets.settingsRegistered = [this] { return settings() != nullptr; };
    sheets.downloadsRegistered = [this] { return m_recitationAudio->hasDownloads(); };
    // Until a screen size is known this gives QSizeF(), which Qt defines as an invalid size of -1
    // by -1, not 0 by 0.
    sheets.window = [this] { return m_lastScreenSize.value_or(QSizeF()); };
    sheets.lightHaptic = [] { Haptics::lightImpact(); };
    sheets.playSurahFromDownloads = [this](int surah) { m_recitation->playSurahFromDownloads(surah); };
    // The registry is searched on each call, so a download controller registered after this point
    // is still found; null means none is registered.
    sheets.downloadController = []() -> QObject* {
        return ServiceRegistry::global().tryFind<QuranAudioDownloadController>();
    };
    // The selection's downloads request is the listening set-up's (the view opens the selected
    // voice's page in its place); the bars' downloads button and the menu open this sheet.
    m_sheets = new ReaderSheets(std::move(sheets), this);

    // The menu's commands.
    ReaderMenuCommands::Ports menu;
    menu.mounted = [this] { return mounted(); };
    menu.setOverview = [this](bool open) { m_overview->setOverview(open); };
    menu.cancelAutoHide = [this] { m_bars->cancelAutoHide(); };
    menu.startAutoHide = [this] { startAutoHideTimer(); };
    menu.pauseAutoScroll = [this] { pauseAutoScroll(); };
    menu.currentPage = [this] { return currentPage(); };
    // Reduces the place found to a (surah, ayah) pair: surah 2, ayah 255 becomes (2, 255). A page
    // with no place gives an empty optional, not a pair of zeros.
    menu.tafsirPlaceOnPage = [this](int page) {
        return tafsirUnderPlaceOnPage(m_ctrl, page).then([](const std::optional<TafsirUnderPlace>& place) {
            return place ? std::optional(std::pair(place->surah, place->ayah)) : std::optional<std::pair<int, int>>();
        });
    };
    // The recitation check from the page's portion (ReaderRecitationCommands).
    menu.reciteHere = [this] { m_recitation->reciteHere(); };
    m_menuCommands = new ReaderMenuCommands(std::move(menu), this);

    // The tour's start. The reader's route counts as current while its tab is in view.
    ReaderGuideStart::Ports guide;
    guide.clock = &m_clock;
    guide.mounted = [this] { return mounted(); };
    guide.routeCurrent = [this] { return std::optional<bool>(m_inView); };
    guide.contentPage = [this] { return m_ctrl && m_ctrl->isContentPage(); };
    guide.trayOpen = [this] { return anyTrayOpen(); };
    guide.closeTrays = [this] { closeTrays(); };
    // A preference that was never stored reads as false, so onboarding then counts as unfinished.
    guide.onboardingComplete = [] {
        return Preferences::instance().getBool(QStringLiteral("onboarding_complete")).value_or(false);
    };
    guide.tour = [this] { return guideTour(); };
    // Without a guide context the tour is dropped silently, and the caller gets no sign of it.
    guide.show = [this](const GuideTour& tour) {
        if (m_guideContext)
            GuideService::instance().show(m_guideContext, tour);
    };
    guide.showOnce = [this](const GuideTour& tour) {
        if (m_guideContext)
            GuideService::instance().showOnce(m_guideContext, tour);
    };
    guide.requested = [] { return GuideService::instance().requested(); };
    guide.clearRequest = [] { GuideService::instance().setRequested(QString()); };
    m_guideStart = new ReaderGuideStart(std::move(guide), this);

    // The pull down for search.
    ReaderSearchPull::Ports pull;
    pull.trayOpen = [this] { return anyTrayOpen(); };
    pull.continuous = [this] { return effectiveContinuousScroll(); };
    pull.window = [this] { return m_lastScreenSize.value_or(QSizeF()); };
    pull.topSafeInset = [this] { return m_safeArea.top(); };
    // Worked out from the last screen size alone, the same value the window port gives, and not
    // from the bars as laid out.
    pull.estimatedTopChromeHeight = [this] {
        return ReaderBarsControl::estimatedTopChromeHeight(m_lastScreenSize.value_or(QSizeF()));
    };
    pull.selectionClick = [] { Haptics::selectionClick(); };
    pull.openSearch = [this] { openSearch(); };
    m_searchPull = new ReaderSearchPull(std::move(pull), this);
    // The trayOpen port is only read when asked, so the pull has to be told when a tray changes.
    // Both trays' hosts and the selection must already exist here, which fixes this function's
    // place in the constructor.
    for (auto changed : {&ReaderTrayHosts::spreadChanged, &ReaderTrayHosts::screenChanged})
        connect(m_trayHosts, changed, m_searchPull, &ReaderSearchPull::refresh);
    connect(m_selection, &ReaderSelection::pageTrayOpenChanged, m_searchPull, &ReaderSearchPull::refresh);

    // The picked range's bar.
    ReaderRangeActions::Ports range;
    range.mounted = [this] { return mounted(); };
    // No controller reads the same as no picked range.
    range.range = [this]() -> std::optional<AyahRange> {
        return m_ctrl ? m_ctrl->rangeSelection()->range() : std::nullopt;
    };
    range.clearSelection = [this] {
        if (m_ctrl)
            m_ctrl->rangeSelection()->clear();
    };
    // Searches by the surah's number, not its position in the list. A list that lacks the surah
    // gives a null string, which is why surahsChanged also notifies the range bar.
    range.surahName = [this](int surah) {
        if (m_ctrl) {
            for (const SurahModel& s : m_ctrl->surahs()) {
                if (s.num == surah)
                    return s.nameAr;
            }
        }
        return QString();
    };
    // The fallback is a finished future holding no verse, so callers can chain on it in the same
    // way with or without a controller.
    range.verse = [this](int surah, int ayah) {
        return m_ctrl ? m_ctrl->getVerse(surah, ayah) : QtFuture::makeReadyFuture(std::optional<VerseModel>());
    };
    range.links = [] {
        const QFuture<PreferenceStore*> prefs = Preferences::ready();
        // Uses the preferences only if they have already loaded: result() would block on an
        // unfinished future, and a cancelled or failed one may hold no result, hence the count.
        // Otherwise the links are built from a null store.
        return ShareLinks::from(prefs.isFinished() && prefs.resultCount() > 0 ? prefs.result() : nullptr);
    };
    range.copyToClipboard = [](const QString& text) { ClipboardPort::setText(text); };
    range.toast = toast;
    range.chooseShare = [this](std::optional<QRectF> anchor, bool passage) {
        return showAyahShareSheet(m_guideContext, anchor, passage);
    };
    range.shareText = [this, toast](const QString& text, std::optional<QRectF> anchor) {
        // Passing this as the context runs the continuation on the screen's thread and cancels it
        // if the screen is destroyed first; toast captures a raw this, so it depends on that. The
        // toast appears only when the report says the text was copied.
        return SystemShare::current().shareText(text, {}, anchor).then(this, [toast](const ShareReport& report) {
            if (report.copiedText)
                toast(ToastRequest{sharedTextCopiedToast(), kShareCopyIcon});
        });
    };
    // With no export service registered, the caller gets a finished future with an empty subject.
    range.passageSubject = [](const QString& caption, int first, int last, int surah) {
        auto* service = ServiceRegistry::global().tryFind<MushafExportService>();
        return service ? service->passageSubject(caption, first, last, surah)
                       : QtFuture::makeReadyFuture(MushafCardSubjectPtr());
    };
    range.shareCard = [this](const RangeCardShare& card) {
        return shareAyahCard(m_guideContext, card.anchor, card.studio, card.message, card.palette, card.fileBase,
                             card.subject);
    };
    range.palette = [this] { return mushafPalette(); };
    m_rangeActions = new ReaderRangeActions(std::move(range), this);

    // The ticker's marks, through the controller's memo of thumun openings.
    ReaderTickerMarks::Ports marks;
    marks.mounted = [this] { return mounted(); };
    marks.firstThumnPerHizb = [this] { return m_ctrl ? m_ctrl->firstThumnPerHizb() : QList<ThumunModel>(); };
    marks.firstThumnPerJuz = [this] { return m_ctrl ? m_ctrl->firstThumnPerJuz() : QList<ThumunModel>(); };
    // Resolving is asynchronous; without a controller the future is already finished and holds no
    // location.
    marks.openingLocation = [this](const ThumunModel& thumn) {
        return m_ctrl ? m_ctrl->resolveThumnOpeningLocation(thumn)
                      : QtFuture::makeReadyFuture(std::optional<ThumnOpeningLocation>());
    };
    m_tickerMarks = new ReaderTickerMarks(std::move(marks), this);
}

// Runs from start() once m_ctrl is set, since both connections use it unchecked. Storing them in
// m_subscriptions lets tearDown() cut them while the range bar object still exists.
void MushafReaderScreenState::startSheetsAndCommands()
{
    m_subscriptions << connect(m_ctrl->rangeSelection(), &AyahRangeSelection::changed, m_rangeActions,
                               &ReaderRangeActions::selectionChanged);
    // The range itself has not changed here, but the surah names it is shown with may have.
    m_subscriptions << connect(m_ctrl, &QuranController::surahsChanged, m_rangeActions,
                               &ReaderRangeActions::selectionChanged);
    // Sets the first state; after this only tray changes trigger a refresh from this file.
    m_searchPull->refresh();
}

// tearDown() gets here once at most, and only if a controller was found at the start. The search
// pull is not disposed here and goes with its parent, the screen.
void MushafReaderScreenState::tearDownSheetsAndCommands()
{
    m_guideStart->dispose();
    m_sheets->dispose();
    m_menuCommands->dispose();
    m_rangeActions->dispose();
    m_tickerMarks->dispose();
}

// Only raises a signal; showing the search is left to whoever is connected to it.
void MushafReaderScreenState::openSearch()
{
    if (mounted())
        emit searchRequested();
}

} // namespace sq
