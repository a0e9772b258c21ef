/*
 * Holds the state of one page leaf and joins its page data, layout, zoom and full-page frame to
 * the helpers for selection, tray, cards, hover and accessibility. The helpers get port structs
 * whose lambdas read the leaf when called. Data comes in through loadPageData, which joins three
 * futures into one update; relayout then turns sizes, margins and metrics into the image
 * rectangle, and the frame geometry and signals follow from it. Loading and layout wait until
 * m_shown is set, and a load generation keeps answers for an earlier page out.
 */
#include "features/quran/share/export_progress_overlay.h"
#include "features/quran/reader/mushaf_page_leaf_state.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/reduced_motion.h"
#include "features/quran/chrome/reader_chrome_metrics.h"
#include "core/schedule/frame_scheduler.h"
#include "core/kit/app_toast.h"
#include "core/prefs/preferences.h"
#include "data/bookmarks/ayah_bookmark_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/reader/stand_ins/reader_services.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/tray_tools/tray_tools.h"
#include <QtQuick/QQuickWindow>
#include "features/quran/controller/ayah_range.h"
#include "features/quran/overlays/ayah_range_highlight_item.h"
#include "features/quran/overlays/recitation_word_frame_state.h"
#include "features/quran/controller/page_turn_helpers.h"
#include "features/quran/reader/leaf_full_page_geometry.h"
#include "features/quran/reader/leaf_word_source.h"
#include "features/quran/reader/leaf_word_audio.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/page_view/mushaf_transformation_controller.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>

#include <stdexcept>

namespace sq {

namespace {

// The three answers of one load, joined before one update.
struct PageDataJoin
{
    // One for each collect call in loadPageData. The two must agree: a higher count would leave
    // the page unloaded for good, a lower one would publish it before its last answer.
    int left = 3;
    std::optional<LibyanPageMetrics> metrics;
    QList<LibyanAyahRegion> regions;
    std::optional<MushafPageChrome> chrome;
};

// Passes store the value of a finished future, or nullopt if there is none. Store has to hear of
// failures too, since the join counts answers; a silent failure would leave the other two waiting.
template <class T, class Store>
void collect(MushafPageLeafState* leaf, QFuture<T> future, Store store)
{
    // Nothing arrives once the leaf is gone.
    whenFinished(leaf, future, [store](MushafPageLeafState&, QFuture<T> done) {
        try {
            done.waitForFinished(); // rethrows the load's failure
            // A cancelled or empty future has no result to read, so it is turned into an exception
            // and takes the same path as a failed load.
            if (done.isCanceled() || done.resultCount() == 0)
                throw std::runtime_error("no answer");
            store(done.result());
        } catch (...) {
            // Missing data is no error: the leaf keeps its defaults.
            debugLog(QStringLiteral("[MushafReader] "),
                     QStringLiteral("page data: %1").arg(exceptionText(std::current_exception())));
            store(std::nullopt);
        }
    });
}

} // namespace

// The order of construction matters: the actions, word card, tray publisher, tray walk and hosting
// take m_selection as an argument, and the hosting takes m_room as well, so those two must exist
// first. A port may name a helper that is made later, such as m_hosting in the selection's ports,
// because it is looked up when the port is called.
MushafPageLeafState::MushafPageLeafState(QObject* parent)
    : QObject(parent)
{
    m_cards = new LeafPageCards(cardPorts(), this);
    m_hover = new LeafHover(hoverPorts(), this);
    m_guideHooks = new LeafGuideHooks(guideHookPorts(), this);
    m_selection = new LeafSelection(selectionPorts(), this);
    m_landscape = new LeafLandscapeScroll(landscapePorts(), this);
    connect(m_selection, &LeafSelection::changed, m_landscape, &LeafLandscapeScroll::selectionMoved);
    LeafAyahActions::Ports actions;
    actions.page = [this] { return m_page; };
    actions.surahName = [this](int surah) { return surahNameOf(surah); };
    actions.screen = [this]() -> ReaderSelection* { return m_screen ? m_screen->selection() : nullptr; };
    actions.bookmarks = []() -> AyahBookmarkStore& { return AyahBookmarkStore::shared(); };
    actions.notes = []() -> QuranNotesRepository& { return QuranNotesRepository::shared(); };
    actions.toast = [this](const ToastRequest& request) {
        if (m_view)
            AppToast::instance()->show(m_view, request);
    };
    actions.context = [this] { return m_view.data(); };
    actions.windowRect = [this]() -> std::optional<QRectF> {
        if (!m_view || !m_view->window())
            return std::nullopt;
        return QRectF(m_view->window()->position(), m_view->window()->size());
    };
    // Does not wait for the preferences: unless they are already loaded, the links are made from a
    // null store.
    actions.links = [] {
        const QFuture<PreferenceStore*> prefs = Preferences::ready();
        return ShareLinks::from(prefs.isFinished() && prefs.resultCount() > 0 ? prefs.result() : nullptr);
    };
    // The picture is drawn in the reader's palette.
    actions.palette = [this] { return m_screen ? m_screen->mushafPalette() : MushafPalette(); };
    m_actions = new LeafAyahActions(m_selection, std::move(actions), this);
    m_wordCard = new LeafWordCard(m_selection, wordCardPorts(), this);
    // The callbacks given to the actions hold QPointers, so a call that comes after the card
    // helper is gone does nothing, or returns a finished future.
    m_actions->setPlayFromWord([card = QPointer<LeafWordCard>(m_wordCard)] {
        if (card)
            card->playFromSelectedWord();
    });
    m_actions->setPlayFrom([cards = QPointer<LeafPageCards>(m_cards)] {
        return cards ? cards->playFromSelectedAyah() : QtFuture::makeReadyFuture();
    });
    // Two callbacks: the first plays the selected ayah alone, the second its whole surah. The
    // second checks for an active selection first, since the surah number is taken from it.
    m_actions->setPlaySelected([cards = QPointer<LeafPageCards>(m_cards)] { if (cards) cards->playSelectedAyahAlone(); },
                               [cards = QPointer<LeafPageCards>(m_cards), selection = QPointer<LeafSelection>(m_selection)] {
                                   if (cards && selection && selection->active())
                                       cards->playWholeSurah(selection->surah());
                               });
        // Its labels are drawn from the page, the page data and the medallion placements, so a
        // change in any of the three refreshes them.
        m_accessibility = new LeafAccessibility(accessibilityPorts(), this);
    connect(this, &MushafPageLeafState::dataChanged, m_accessibility, &LeafAccessibility::refresh);
    connect(this, &MushafPageLeafState::pageChanged, m_accessibility, &LeafAccessibility::refresh);
    connect(&SdqFullPageArt::instance(), &SdqFullPageArt::revisionChanged, m_accessibility, &LeafAccessibility::refresh);
        m_trayPublisher = new LeafTrayPublisher(m_selection, m_actions, trayPublisherPorts(), this);
    LeafTrayWalk::Ports walk;
    walk.page = [this] { return m_page; };
    walk.regions = [this]() -> const QList<LibyanAyahRegion>& { return m_regions; };
    walk.walkOffPage = [this](int page, int step, const LibyanAyahRegion& current) {
        if (m_screen)
            m_screen->trayWalk()->walkTrayOffPage(page, step, current);
    };
    m_trayWalk = new LeafTrayWalk(m_selection, std::move(walk), this);
    // A tray is prepared ahead for a single page at rest on the screen, not in a spread, in the
    // continuous layout or on a hosting leaf. The connections below have the test run again when
    // its inputs change; followScreen does the same for page turns and scrolling.
    m_trayAhead = new LeafTrayAhead([this] {
        return m_shown && restingCurrent() && !m_inputs.twoPageSpread && !m_continuous && !reflowHost();
    }, this);
    connect(m_trayAhead, &LeafTrayAhead::wantedChanged, this, &MushafPageLeafState::trayAheadChanged);
    connect(this, &MushafPageLeafState::layoutInputsChanged, m_trayAhead, &LeafTrayAhead::note);
    connect(this, &MushafPageLeafState::reflowHostChanged, m_trayAhead, &LeafTrayAhead::note);
    connect(this, &MushafPageLeafState::pooledChanged, m_trayAhead, &LeafTrayAhead::note);
    connect(this, &MushafPageLeafState::pageChanged, m_trayAhead, &LeafTrayAhead::note);
    LeafTrayRoom::Ports room;
    room.afterFrame = [this](std::function<void()> fn) { FrameScheduler::instance().runAfterFrame(this, std::move(fn)); };
    m_room = new LeafTrayRoom(std::move(room), this);
    m_hosting = new LeafReflowHosting(m_selection, m_room, hostingPorts(), this);
    m_zoomGestures = new LeafZoomGestures(zoomGesturePorts(), Clock::system(), this);
    // The plan depends on the selection, the page's geometry, the tray mode and the tray's own
    // request for height, and a change in any of them makes it anew.
    connect(m_selection, &LeafSelection::changed, this, &MushafPageLeafState::planTrayRoom);
    connect(this, &MushafPageLeafState::geometryChanged, this, &MushafPageLeafState::planTrayRoom);
    connect(&TrayTools::notifier(), &TrayTools::modeChanged, this, &MushafPageLeafState::planTrayRoom);
    connect(m_room, &LeafTrayRoom::trayAskChanged, this, &MushafPageLeafState::planTrayRoom);
    // The saved ayahs follow the page bookmarks.
    connect(&PageBookmarkStore::shared(), &PageBookmarkStore::revisionChanged, m_actions,
            &LeafAyahActions::reloadSaved);
    connect(m_selection, &LeafSelection::changed, m_actions, &LeafAyahActions::savedAyahsChanged);
    // The placement table arrives once; the frame geometry follows it.
    connect(&SdqFullPageArt::instance(), &SdqFullPageArt::revisionChanged, this,
            &MushafPageLeafState::refreshFullGeometry);
    // Without the frame the paper is the image rectangle itself, so a layout change moves the
    // paper too.
    connect(this, &MushafPageLeafState::geometryChanged, this, &MushafPageLeafState::paperRectChanged);
    // The screen keeps each page's paper for the overview's shifts.
    connect(this, &MushafPageLeafState::paperRectChanged, this, &MushafPageLeafState::reportPaperRect);
    // A handed tray's words, once its ayah is selected with the page's words.
    connect(m_selection, &LeafSelection::changed, this, [this] {
        // The changed signal can come several times before the word index is there; the handed
        // words stay waiting until the selection has both an ayah and an index.
        if (!m_handedWords || !m_selection->active() || !m_selection->wordIndex())
            return;
        // Emptied before the words are selected, so a changed signal raised by selectWords finds
        // nothing left to do. If the reader has meanwhile selected another ayah, the words are
        // dropped here and not applied to it.
        const auto [region, positions] = *std::exchange(m_handedWords, std::nullopt);
        if (m_selection->surah() != region.surah || m_selection->ayah() != region.ayah)
            return;
        QList<int> words;
        for (int position : positions) {
            // A position that the index does not know is passed over: of positions 2, 3 and 9,
            // with 9 unknown, two words are selected.
            if (const auto index = m_selection->wordIndex()->indexOf(MushafWordKey{region.surah, region.ayah, position}))
                words << *index;
        }
        m_selection->selectWords(words);
    });
}

LeafWordCard::Ports MushafPageLeafState::wordCardPorts()
{
    LeafWordCard::Ports ports;
    ports.page = [this] { return m_page; };
    ports.juz = [this] { return juz(); };
    ports.surahName = [this](int surah) { return surahNameOf(surah); };
    ports.audio = []() -> LeafWordAudio& { return RegistryWordAudio::shared(); };
    // Without a word repository the future is already finished and holds a null pointer, so the
    // card must expect a null asset.
    ports.wordAsset = [] {
        auto* words = ServiceRegistry::global().tryFind<MushafWordRepository>();
        return words ? words->load() : QtFuture::makeReadyFuture(std::shared_ptr<const MushafWordAsset>());
    };
    ports.toast = [this](const ToastRequest& request) {
        if (m_view)
            AppToast::instance()->show(m_view, request);
    };
    ports.mounted = [this] { return m_view != nullptr; };
    ports.followNewRecitation = [this] {
        if (m_screen)
            m_screen->selection()->followNewRecitation();
    };
    ports.navigateToAyah = [this](int surah, int ayah) {
        if (m_controller)
            m_controller->navigateToAyah(surah, ayah);
    };
    // The request goes back to the word card these ports were made for; m_wordCard is set by the
    // time a report can be asked for, though not yet while the ports are built.
    ports.reportSheet = [this](const QString& label, MushafWordIndexPtr index, int word) {
        return m_wordCard->askViewForReport(label, std::move(index), word);
    };
    ports.appVersion = [] { return AppVersionInfo::load(); };
    return ports;
}

// The selection's whole access to the leaf. Ports that need the controller answer with finished
// empty futures, or do nothing, when there is none, so the selection needs no separate path for a
// leaf without one.
LeafSelection::Ports MushafPageLeafState::selectionPorts()
{
    LeafSelection::Ports ports;
    ports.page = [this] { return m_page; };
    ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return m_regions; };
    ports.imageRect = [this] { return m_imageRect; };
    ports.size = [this] { return pageSize(); };
    // A leaf without a zoom controller counts as unzoomed, hence the identity matrix.
    ports.zoom = [this] {
        auto* zoom = qobject_cast<MushafTransformationController*>(m_zoom.data());
        return zoom ? zoom->value() : QMatrix4x4();
    };
    ports.body = [this] { return bodyTransform(); };
    ports.frameAmount = [this] { return frameAmount(); };
    ports.hitTest = [this](int page, QPointF point) {
        return m_controller ? m_controller->hitTestAyah(page, point.x(), point.y())
                            : QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>());
    };
    ports.verse = [this](int surah, int ayah) {
        return m_controller ? m_controller->getVerse(surah, ayah)
                            : QtFuture::makeReadyFuture(std::optional<VerseModel>());
    };
    ports.highlight = [this](const LibyanAyahRegion& region) {
        if (m_controller)
            m_controller->highlightAyah(region);
    };
    ports.clearHighlight = [this] {
        if (m_controller)
            m_controller->clearHighlight();
    };
    ports.range = [this]() -> AyahRangeSelection* { return m_controller ? m_controller->rangeSelection() : nullptr; };
    // Goes through wordIndexForPage, so an index the selection already holds for this page is used
    // again.
    ports.wordIndex = [this] { return wordIndexForPage(); };
    ports.toast = [this](const ToastRequest& request) {
        if (m_view)
            AppToast::instance()->show(m_view, request);
    };
    ports.selectionChanged = [this](bool active) {
        if (m_screen)
            m_screen->leafSelectionChanged(m_page, active);
    };
    ports.afterFrame = [this](std::function<void()> fn) { FrameScheduler::instance().runAfterFrame(this, std::move(fn)); };
    // Points can be mapped once the view is in a window and both the leaf and its image have a
    // size; before that, positions would be worked out from empty rectangles.
    ports.laidOut = [this] { return m_view && m_view->window() && !m_inputs.size.isEmpty() && !m_imageRect.isEmpty(); };
    ports.clearHover = [this] { m_hover->clear(); };
    addCardHooks(ports);
    // A hosting leaf's words and lines are the reflowed text's; its points are the scene's.
    ports.hosted = [this] { return hosted(); };
    // The hosting helper is made after the selection in the constructor, so these four lambdas
    // reach it through the leaf and not through a captured pointer.
    ports.hostWordAt = [this](QPointF local) { return m_hosting->wordAt(local); };
    ports.hostAyahLines = [this](int surah, int ayah) { return m_hosting->ayahLines(surah, ayah); };
    ports.hostWordRect = [this](const MushafWordKey& key) { return m_hosting->wordRect(key); };
    ports.hostReveal = [this](int surah, int ayah) { return m_hosting->reveal(surah, ayah); };
    ports.toGlobal = [this](QPointF point) -> std::optional<QPointF> {
        if (!m_view || !m_view->window())
            return std::nullopt;
        return hosted() ? m_view->mapToScene(point) : m_view->mapToGlobal(point);
    };
    return ports;
}

LeafReflowHosting::Ports MushafPageLeafState::hostingPorts()
{
    LeafReflowHosting::Ports ports;
    ports.page = [this] { return m_page; };
    ports.mounted = [this] { return m_shown && m_view && m_view->window(); };
    // Stricter than mounted: the page's data must be in and its image laid out, so a host is not
    // given a page that still lacks its regions.
    ports.ready = [this] { return m_shown && m_dataLoaded && !m_inputs.size.isEmpty() && !m_imageRect.isEmpty(); };
    ports.origin = [this] { return m_view ? m_view->mapToScene(QPointF()) : QPointF(); };
    ports.range = [this]() -> AyahRangeSelection* { return m_controller ? m_controller->rangeSelection() : nullptr; };
    ports.afterFrame = [this](std::function<void()> fn) { FrameScheduler::instance().runAfterFrame(this, std::move(fn)); };
    return ports;
}

// An object that is not a ReflowTrayHost counts as no host. The host is set before the geometry is
// refreshed because refreshFullGeometry asks hosted() whether to keep the frame; the other way
// round, the old geometry would stay on a hosting leaf.
void MushafPageLeafState::setReflowHost(QObject* host)
{
    auto* next = qobject_cast<ReflowTrayHost*>(host);
    if (next == m_hosting->host())
        return;
    m_hosting->setHost(next);
    // A hosting leaf draws no page: no frame geometry, no image rectangle for the screen.
    refreshFullGeometry();
    emit reflowHostChanged();
    m_hosting->laidOut();
}

// Gathers all that decides whether the page moves to make room for the tray. planRoom is called
// even when no room is wanted, so that it also learns when the room can be given back.
void MushafPageLeafState::planTrayRoom()
{
    const auto* zoom = qobject_cast<MushafTransformationController*>(m_zoom.data());
    const SettingsController* settings = ServiceRegistry::global().tryFind<SettingsController>();
    LeafTrayRoom::Inputs in;
    // Room is wanted for an open tray on a single, unzoomed page of a leaf that is neither a
    // tablet's nor in the landscape layout. With no settings service the shift counts as switched
    // on, and a zoom up to 1.01 counts as unzoomed.
    in.wanted = m_selection->active() && m_selection->trayOpen() && (!settings || settings->readerShiftPageForAyah())
                && !m_inputs.twoPageSpread && !m_continuous && !PageLeafGeometry::isTablet(m_inputs)
                && !m_landscapeLayout && (!zoom || zoom->zoom() <= 1.01);
    in.surah = m_selection->surah();
    in.ayah = m_selection->ayah();
    in.words = m_selection->selectedWords();
    in.size = m_inputs.size;
    // A closed tray's request is forgotten before the two asked values are read, so that the next
    // tray is not planned with the last one's height.
    if (!m_selection->trayOpen())
        m_room->forgetTrayAsk();
    in.detent = m_room->askedDetent();
    in.fitHeight = m_room->askedFitHeight();
    in.compact = TrayTools::compact();
    in.holding = m_selection->holding();
    in.lines = m_selection->selectionLines();
    in.anchor = m_selection->anchorRect();
    // Set just when the selected words have a centre; otherwise the plan has the ayah's lines and
    // anchor to go by.
    if (const auto centre = m_selection->selectedWordCentre())
        in.wordCentreY = centre->y();
    m_room->planRoom(in);
}

// Surah numbers start at 1, so 114 is read from index 113. No controller or a number outside the
// list gives an empty string, which callers can test for.
QString MushafPageLeafState::surahNameOf(int surah) const
{
    if (!m_controller || surah < 1 || surah > m_controller->surahs().size())
        return QString();
    return m_controller->vocalizedSurahName(m_controller->surahs().at(surah - 1).nameAr, surah);
}

// Tells the publisher where this leaf's tray belongs: over the two pages of a spread, in the
// continuous list, or over the screen's content.
LeafTrayPublisher::Ports MushafPageLeafState::trayPublisherPorts()
{
    LeafTrayPublisher::Ports ports;
    ports.page = [this] { return m_page; };
    ports.words = [this]() -> QObject* { return m_wordCard; };
    ports.view = [this]() -> QObject* { return m_view.data(); };
    ports.hosts = [this]() -> ReaderTrayHosts* { return m_screen ? m_screen->trayHosts() : nullptr; };
    // Both the spread flag and a size are needed; until the size has been set, the tray is
    // published as if there were no spread size.
    ports.spreadSize = [this]() -> std::optional<QSizeF> {
        if (!m_inputs.twoPageSpread || m_spreadTraySize.isEmpty())
            return std::nullopt;
        return m_spreadTraySize;
    };
    ports.spreadOrigin = [this] { return m_spreadTrayOrigin; };
    ports.continuous = [this] { return m_continuous; };
    // The window's tray covers the reader screen's item (the window's content lane).
    ports.window = [this] {
        if (QQuickItem* area = m_screen ? m_screen->guideContext() : nullptr)
            return QSizeF(area->width(), area->height());
        return m_inputs.window;
    };
    // The leaf's origin is measured in the same item that gives the window port its size, so the
    // two agree. Without that item the scene stands in for it.
    ports.hostOffset = [this] {
        QQuickItem* area = m_screen ? m_screen->guideContext() : nullptr;
        if (!m_view)
            return QPointF();
        return area ? m_view->mapToItem(area, QPointF()) : m_view->mapToScene(QPointF());
    };
    ports.topReserve = [this] { return m_screen ? m_screen->topReserve() : 0.0; };
    ports.bottomReserve = [this] { return m_screen ? m_screen->bottomReserve() : 0.0; };
    ports.surahName = [this](int surah) { return surahNameOf(surah); };
    return ports;
}

// A tray already published carries the old size, so it is published again after the change; the
// origin below is handled the same way.
void MushafPageLeafState::setSpreadTraySize(QSizeF size)
{
    if (size == m_spreadTraySize)
        return;
    m_spreadTraySize = size;
    emit spreadTrayChanged();
    m_trayPublisher->republish();
}

void MushafPageLeafState::setSpreadTrayOrigin(QPointF origin)
{
    if (origin == m_spreadTrayOrigin)
        return;
    m_spreadTrayOrigin = origin;
    emit spreadTrayChanged();
    m_trayPublisher->republish();
}

// Feeds the landscape scroll, which moves a page taller than the leaf so that the selection stays
// in view beside the tray.
LeafLandscapeScroll::Ports MushafPageLeafState::landscapePorts()
{
    LeafLandscapeScroll::Ports ports;
    ports.layout = [this] { return m_landscapeLayout; };
    ports.leafSize = [this] { return m_inputs.size; };
    ports.safeArea = [this] { return m_inputs.safeArea; };
    ports.trayOpen = [this] { return m_selection->active() && m_selection->trayOpen(); };
    // Names the selected ayah in one string, such as "2:255" for surah 2, ayah 255, so a change of
    // ayah shows as a change of key.
    ports.ayahKey = [this] { return QStringLiteral("%1:%2").arg(m_selection->surah()).arg(m_selection->ayah()); };
    ports.words = [this] { return m_selection->selectedWords(); };
    ports.lines = [this] { return m_selection->selectionLines(); };
    ports.wordCentre = [this] { return m_selection->selectedWordCentre(); };
    ports.anchor = [this] { return m_selection->anchorRect(); };
    ports.point = [this] { return m_selection->selectionPoint(); };
    ports.mounted = [this] { return m_shown && m_view && m_view->window(); };
    ports.afterFrame = [this](std::function<void()> fn) { FrameScheduler::instance().runAfterFrame(this, std::move(fn)); };
    ports.reducedMotion = [] { return ReducedMotion::enabled(); };
    return ports;
}

// In the landscape layout the page is larger than the leaf that scrolls it. Code that works on the
// page needs this size; m_inputs.size is the visible part.
QSizeF MushafPageLeafState::pageSize() const
{
    return m_landscapeLayout ? m_landscapeLayout->layoutSize : m_inputs.size;
}

// The image's place in the scene is mapped through the view, so a new view has to report it again
// even if the layout has not changed.
void MushafPageLeafState::setView(QQuickItem* view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
    reportOwnImageRect();
}

QFuture<MushafWordIndexPtr> MushafPageLeafState::wordIndexForPage()
{
    const int page = m_page;
    // The selection may still hold an index for another page, so its page number is compared
    // before it is used again. Otherwise an index is asked for with the regions now loaded.
    if (m_selection->wordIndex() && m_selection->wordIndex()->words().page == page)
        return QtFuture::makeReadyFuture(m_selection->wordIndex());
    return LeafWordSource::indexFor(page, m_regions);
}

QVariant MushafPageLeafState::wordIndexLoader()
{
    // The loader can outlive the leaf, since QML may keep the value; it then answers with a
    // finished null index.
    return QVariant::fromValue(WordIndexLoader{[self = QPointer<MushafPageLeafState>(this)] {
        return self ? self->wordIndexForPage() : QtFuture::makeReadyFuture(MushafWordIndexPtr());
    }});
}

// Moves all subscriptions from the former screen to the present one. The old connections and the
// tray walk are let go first, even when the new screen is null; otherwise the former screen could
// still close or fade this leaf's tray.
void MushafPageLeafState::followScreen()
{
    for (const auto& c : std::as_const(m_screenSubs))
        disconnect(c);
    m_screenSubs.clear();
    m_trayWalk->follow(nullptr);
    if (!m_screen)
        return;
    // The screen's trays-closed counter drops this leaf's selection.
    m_screenSubs << connect(m_screen, &MushafReaderScreenState::trayCloseRequestsChanged, this, [this] {
        if (m_selection->active() || m_selection->trayOpen())
            m_selection->dismiss();
    });
    // A pager moving away from the tray's page fades the selection and, once the page has
    // left the screen, drops it. Spread and continuous leaves publish their trays instead.
    const auto drift = [this] {
        if (!m_screen || m_inputs.twoPageSpread || m_continuous)
            return;
        // Also run when the selection changes, because a selection can begin while the pager is
        // already on the move.
        m_selection->notePagerPage(m_screen->pagerPosition(), m_screen->pagerScrolling());
    };
    m_screenSubs << connect(m_screen, &MushafReaderScreenState::pagerPositionChanged, this, drift);
    m_screenSubs << connect(m_screen, &MushafReaderScreenState::pagerScrollingChanged, this, drift);
    m_screenSubs << connect(m_selection, &LeafSelection::changed, this, drift);
    m_screenSubs << connect(m_screen->selection(), &ReaderSelection::handedChanged, this,
                            &MushafPageLeafState::takeHandedTray);
    m_trayWalk->follow(m_screen->trayWalk()->walk());
    // A page turned to, or a pager come to rest on this page: where its image now stands.
    const auto landed = [this] {
        // The pager's rest is part of the tray-ahead test, so the test is run again on each
        // landing, also on leaves that are not the current one and may have just stopped being it.
        m_trayAhead->note();
        if (restingCurrent())
            reportOwnImageRect();
    };
    m_screenSubs << connect(m_screen, &MushafReaderScreenState::currentPageChanged, this, landed);
    // The screen makes its full-page frame controller when it starts, and drops it at its end.
    m_screenSubs << connect(m_screen, &MushafReaderScreenState::startedChanged, this, &MushafPageLeafState::followFullPage);
    m_screenSubs << connect(m_screen, &MushafReaderScreenState::pagerScrollingChanged, this, landed);
    m_screenSubs << connect(m_screen, &MushafReaderScreenState::overviewChanged, m_accessibility, &LeafAccessibility::refresh);
}

// Called when the leaf is shown, when its data arrives and when the screen has a new hand-over, as
// any of these may come last. Until the leaf is shown and loaded it returns before takeHanded, so
// the hand-over stays with the screen and is not lost.
void MushafPageLeafState::takeHandedTray()
{
    if (!m_shown || !m_dataLoaded || !m_screen)
        return;
    const auto handed = m_screen->selection()->takeHanded(m_page);
    if (!handed)
        return;
    const auto region = m_selection->regionFor(handed->surah, handed->ayah);
    if (!region)
        return; // an ayah that is not on the page: the hand-over is dropped
    // Words left from an earlier hand-over are cleared even if this one brings none, or they would
    // wait for an ayah that is no longer meant.
    m_handedWords.reset();
    if (!handed->wordPositions.isEmpty())
        m_handedWords = std::pair(*region, handed->wordPositions);
    // Selecting waits for the next frame, by when the page just loaded has been laid out and
    // drawn. The words follow later, through the changed handler set up in the constructor.
    QPointer<MushafPageLeafState> self(this);
    FrameScheduler::instance().runAfterFrame(this, [self, region = *region] {
        if (self)
            self->m_selection->selectAyahByKey(region);
    });
}

// Begins a hold that gestureLongPressMove continues and gestureLongPressEnd closes. Note that
// openAt takes the global point first, the reverse of the order here.
void MushafPageLeafState::gestureLongPressStart(QPointF local, QPointF global)
{
    m_selection->startHold(local);
    m_selection->openAt(global, local);
}

void MushafPageLeafState::gestureLongPressMove(QPointF local)
{
    m_selection->moveHold(local);
}

void MushafPageLeafState::gestureLongPressEnd()
{
    m_selection->endHold();
}

void MushafPageLeafState::gestureSecondaryTapDown(QPointF local, QPointF global)
{
    m_selection->openAt(global, local);
}

// True means the tap was used up here; false leaves it to the caller. The order of the tests sets
// the priority: a range being armed takes the tap first, then selected words, and after them a
// selection without words, which the tap closes.
bool MushafPageLeafState::gestureTap(QPointF local)
{
    AyahRangeSelection* range = m_controller ? m_controller->rangeSelection() : nullptr;
    if (range && range->isArming()) {
        m_selection->handleRangeTap(local);
        return true;
    }
    if (m_selection->active() && !m_selection->selectedWords().isEmpty()) {
        m_selection->tapWordWhileOpen(local);
        return true;
    }
    if (m_selection->active()) {
        m_selection->dismiss();
        return true;
    }
    return false;
}

// The helpers are children of this object and are deleted by QObject's own destructor, after this
// body, so m_hosting can still be used here. A leaf that is not shown has already given up its
// zoom registration.
MushafPageLeafState::~MushafPageLeafState()
{
    // The host forgets this leaf while it is whole.
    m_hosting->setHost(nullptr);
    if (!m_shown)
        return;
    ++m_loadGeneration;
    // The zoom registration goes with the leaf.
    registerZoomUnder(m_page, false);
}

// Before this, setters store their values without loading or laying out, as loadPageData and
// relayout return while m_shown is false. The first load and layout therefore run with all the
// initial properties in place. A leaf that starts out pooled waits for setPooled(false).
void MushafPageLeafState::componentComplete()
{
    m_completed = true;
    m_actions->adoptSaved();
    if (!m_pooled)
        takeUpScreen();
    m_trayAhead->note();
}

void MushafPageLeafState::setPage(int page)
{
    // Clamped before the comparison, so 0 becomes 1 and 700 becomes 602, and asking for 700 while
    // on 602 changes nothing.
    page = std::clamp(page, 1, 602);
    if (page == m_page)
        return;
    const int old = m_page;
    m_page = page;
    m_inputs.page = page;
    // The old page's regions go before pageChanged is sent, so no listener sees the new number
    // together with the old ayahs.
    forgetPageData();
    emit pageChanged();
    if (!m_completed)
        return;
    // The same leaf shown for another page: its selection goes, its zoom moves to the new
    // page, its data reloads (a pooled leaf takes up the rest when it is shown again).
    m_landscape->pageMoved();
    if (!m_shown)
        return;
    m_selection->resetForPage();
    // One zoom object serves both pages; it leaves the old number before it is entered under the
    // new one, so it is not registered for two pages at once.
    registerZoomUnder(old, false);
    registerZoomUnder(page, true);
    loadPageData();
    relayout();
}

void MushafPageLeafState::setController(QuranController* controller)
{
    if (controller == m_controller)
        return;
    m_controller = controller;
    emit controllerChanged();
    if (m_shown)
        loadPageData();
}

// The zoom must be taken off while m_screen still points to the former screen, because
// registerZoomUnder speaks to the current one. It is entered with the new screen at the end, once
// the subscriptions and the frame have moved over.
void MushafPageLeafState::setScreen(MushafReaderScreenState* screen)
{
    if (screen == m_screen)
        return;
    if (m_shown)
        registerZoomUnder(m_page, false);
    disconnect(m_marksSub);
    m_screen = screen;
    if (m_screen)
        m_marksSub = connect(m_screen, &MushafReaderScreenState::ayahMarksChanged, this, &MushafPageLeafState::pickPageMarks);
    followScreen();
    followFullPage();
    emit screenChanged();
    pickPageMarks();
    if (m_shown) {
        registerZoomUnder(m_page, true);
        relayout();
    }
}

// Follows the same order as setScreen: the old zoom is taken off while m_zoom still holds it, and
// the new one is entered after the change.
void MushafPageLeafState::setZoom(QObject* zoom)
{
    if (zoom == m_zoom)
        return;
    if (m_shown)
        registerZoomUnder(m_page, false);
    m_zoom = zoom;
    followZoom();
    emit zoomChanged();
    if (m_shown)
        registerZoomUnder(m_page, true);
}

// Does nothing until both a screen and a zoom are set. The continuous flag is passed along, so
// taking off a registration needs the flag it was made with; setContinuous therefore takes it off
// before changing the flag.
void MushafPageLeafState::registerZoomUnder(int page, bool attach)
{
    if (m_screen && m_zoom)
        m_screen->registerZoom(page, m_zoom, attach, m_continuous);
}

// Makes a setter that stores a changed value, announces it and lays the leaf out again. In the
// expansion, expr is the parameter's name and field the member it goes to. Listeners to
// layoutInputsChanged run before relayout and still see the old geometry; those who need the new
// one listen to geometryChanged.
#define SQ_LEAF_SETTER(name, expr, field)                                                                               \
    void MushafPageLeafState::name                                                                                      \
    {                                                                                                                   \
        if (expr == field)                                                                                              \
            return;                                                                                                     \
        field = expr;                                                                                                   \
        emit layoutInputsChanged();                                                                                     \
        relayout();                                                                                                     \
    }

SQ_LEAF_SETTER(setSize(QSizeF size), size, m_inputs.size)
SQ_LEAF_SETTER(setWindow(QSizeF window), window, m_inputs.window)
SQ_LEAF_SETTER(setTwoPageSpread(bool on), on, m_inputs.twoPageSpread)
SQ_LEAF_SETTER(setPageChromeEnabled(bool on), on, m_inputs.pageChromeEnabled)
SQ_LEAF_SETTER(setContinuousStretch(double v), v, m_inputs.continuousStretch)
SQ_LEAF_SETTER(setContinuousReserve(double v), v, m_inputs.continuousReserve)
SQ_LEAF_SETTER(setSafeLeft(double v), v, m_safeLeft)
SQ_LEAF_SETTER(setSafeTop(double v), v, m_safeTop)
SQ_LEAF_SETTER(setSafeRight(double v), v, m_safeRight)
SQ_LEAF_SETTER(setSafeBottom(double v), v, m_safeBottom)

#undef SQ_LEAF_SETTER

void MushafPageLeafState::setContinuous(bool on)
{
    if (on == m_continuous)
        return;
    // The zoom is registered under the layout the leaf stands in.
    if (m_shown)
        registerZoomUnder(m_page, false);
    m_continuous = on;
    if (m_shown)
        registerZoomUnder(m_page, true);
    emit layoutInputsChanged();
    relayout();
}

void MushafPageLeafState::setContinuousWidth(double width)
{
    // Zero and negative widths mean that no width is set. The optional matters because relayout
    // tests for its presence and not for its value.
    const std::optional<double> value = width > 0 ? std::optional<double>(width) : std::nullopt;
    if (value == m_inputs.continuousWidth)
        return;
    m_inputs.continuousWidth = value;
    emit layoutInputsChanged();
    relayout();
}

// Until metrics have arrived, aspectOf gets no size and has the page number alone to go by.
double MushafPageLeafState::aspect() const
{
    std::optional<QSizeF> size;
    if (m_metrics)
        size = QSizeF(m_metrics->width, m_metrics->height);
    return PageLeafGeometry::aspectOf(m_page, size);
}

// Works out margins, image rectangle and stretch from the current inputs. A hidden leaf skips it,
// whatever setters are called, and takeUpScreen catches up with a single call.
void MushafPageLeafState::relayout()
{
    if (!m_shown)
        return;
    m_inputs.page = m_page;
    m_inputs.safeArea = QMarginsF(m_safeLeft, m_safeTop, m_safeRight, m_safeBottom);
    if (m_inputs.window.isEmpty())
        m_inputs.window = m_inputs.size;
    const double a = aspect();
    // A short window wider than tall lays the single page out at its full width to scroll.
    m_landscapeLayout.reset();
    if (!m_inputs.size.isEmpty() && PageLeafGeometry::isPhoneLandscape(m_inputs) && !m_continuous
        && !m_inputs.continuousWidth && !m_inputs.twoPageSpread) {
        LeafLandscapeInputs in;
        in.size = m_inputs.size;
        in.safeArea = m_inputs.safeArea;
        in.aspect = a;
        // With the page chrome switched off nothing lies over the top of the page, so no room is
        // kept for it.
        in.headerReserve = m_inputs.pageChromeEnabled
            ? landscapeOverlayHeaderReserve(ReaderChromeWindow{m_inputs.window, m_inputs.safeArea})
            : 0.0;
        m_landscapeLayout = LeafLandscapeLayout::of(in);
    }
    // Told at every pass, even if the rectangle turns out unchanged, because the layout object
    // itself has just been made anew.
    m_landscape->layoutMoved();
    const QMarginsF insets = m_landscapeLayout ? m_landscapeLayout->insets : PageLeafGeometry::pageInsets(m_inputs);
    const QRectF rect = m_inputs.size.isEmpty() ? QRectF()
        : m_landscapeLayout                    ? m_landscapeLayout->image
                                               : PageLeafGeometry::imageRect(m_inputs, insets, a);
    // The image's height over the height its width would give unstretched: 400 × 700 at an aspect
    // of 0.7 has a natural height of 571.4, so the stretch is 1.225. An empty rectangle counts as
    // unstretched.
    const double stretch = rect.width() > 0 ? rect.height() / (rect.width() / a) : 1.0;
    // Equal results send no geometryChanged, yet the frame and the hosting are still brought up to
    // date, since they depend on more than these three values, such as the window, the loaded data
    // and the host.
    if (insets == m_insets && rect == m_imageRect && stretch == m_verticalStretch) {
        refreshFullGeometry();
        m_hosting->laidOut();
        return;
    }
    m_insets = insets;
    m_imageRect = rect;
    m_verticalStretch = stretch;
    // The frame geometry is renewed before the signal, so a listener that reads paperRect gets a
    // frame matching the new image rectangle.
    refreshFullGeometry();
    emit geometryChanged();
    reportOwnImageRect();
    m_hosting->laidOut();
}

void MushafPageLeafState::reportPaperRect()
{
    const QRectF paper = paperRect();
    if (m_screen && !paper.isEmpty())
        m_screen->notePaperRect(m_page, paper);
}

// The frame's transform is undone before the point is measured against the image rectangle, so the
// same spot on the page gives the same result with the frame in or out. No match gives an invalid
// QVariant.
QVariant MushafPageLeafState::normalizedPoint(QPointF point) const
{
    const LeafBodyTransform body = bodyTransform();
    const double amount = frameAmount();
    const auto p = PageLeafGeometry::normalizedPoint(point, m_imageRect,
                                                     [&](QPointF q) { return body.toBody(q, amount); });
    return p ? QVariant(*p) : QVariant();
}

// Runs when the screen is set and when it starts or ends, as the screen's frame controller comes
// and goes with that. The closing frameAmountChanged is sent in each case, because a new
// controller may stand at another value and a missing one counts as 0.
void MushafPageLeafState::followFullPage()
{
    for (const auto& c : std::as_const(m_fullPageSubs))
        disconnect(c);
    m_fullPageSubs.clear();
    m_fullPage = m_screen ? m_screen->fullPageObject() : nullptr;
    if (auto* controller = qobject_cast<SdqFullPageController*>(m_fullPage.data())) {
        m_fullPageSubs << connect(controller, &SdqFullPageController::valueChanged, this, [this] {
            if (m_fullGeometry)
                emit frameAmountChanged();
        });
        // At rest the paper stands where the frame put it.
        m_fullPageSubs << connect(controller, &SdqFullPageController::restSignalChanged, this,
                                  &MushafPageLeafState::paperRectChanged);
    }
    refreshFullGeometry();
    emit frameAmountChanged();
}

void MushafPageLeafState::refreshFullGeometry()
{
    SdqFullPageGeometryPtr next;
    const SdqFullPageDataPtr data = SdqFullPageArt::instance().loaded();
    // Geometry exists while the leaf is shown, has a size, hosts no reflowed text, and both the
    // frame controller and the placement table are there. If any of these fails, next stays null
    // and the old geometry is cleared.
    if (m_shown && m_fullPage && data && !m_inputs.size.isEmpty() && !hosted()) {
        LeafFullPage::Inputs in;
        in.leaf = m_inputs;
        in.leaf.size = pageSize();
        in.insets = m_insets;
        in.imageRect = m_imageRect;
        in.turnsSideways = !m_continuous;
        // The current geometry is passed in; if compute hands it back, the comparison below ends
        // the method with no signal sent.
        next = LeafFullPage::compute(in, *data, m_fullGeometry);
    }
    if (next == m_fullGeometry)
        return;
    m_fullGeometry = std::move(next);
    emit fullGeometryChanged();
    emit frameAmountChanged();
    emit paperRectChanged();
}

QVariant MushafPageLeafState::fullGeometryValue() const
{
    if (!m_fullGeometry)
        return QVariant();
    return QVariant::fromValue(m_fullGeometry);
}

// 0 is the plain page without its frame; a leaf with no controller stays there.
double MushafPageLeafState::frameAmount() const
{
    const auto* controller = qobject_cast<const SdqFullPageController*>(m_fullPage.data());
    return controller ? controller->value() : 0.0;
}

// The three lambdas hold their own copy of the geometry pointer, so a transform in use keeps to
// the geometry it was made with, even if refreshFullGeometry puts another in its place. Without
// geometry the default transform is returned.
LeafBodyTransform MushafPageLeafState::bodyTransform() const
{
    const SdqFullPageGeometryPtr geometry = m_fullGeometry;
    if (!geometry)
        return LeafBodyTransform();
    return LeafBodyTransform([geometry](QPointF p, double t) -> std::optional<QPointF> { return geometry->toBody(p, t); },
                             [geometry](QPointF p, double t) -> std::optional<QPointF> { return geometry->fromBody(p, t); },
                             [geometry](QRectF r, double t) -> std::optional<QRectF> { return geometry->rectFromBody(r, t); });
}

// With no frame in sight the paper is the image. Otherwise it is the page's bounds at the current
// amount, cut to the area that is painted, so the part outside it is not counted.
QRectF MushafPageLeafState::paperRect() const
{
    const double t = frameAmount();
    if (!m_fullGeometry || t <= 0)
        return m_imageRect;
    return m_fullGeometry->pageBoundsAt(t).intersected(m_fullGeometry->paintBounds());
}

void MushafPageLeafState::reportImageRect(QQuickItem* item)
{
    if (m_continuous || hosted() || !item || !m_screen)
        return;
    QPointer<QQuickItem> target(item);
    // Reported after a frame, once the item's position has settled. By then the leaf may be
    // hidden, the item gone or the screen changed, so everything is tested again and the rectangle
    // is read at that time, not captured now.
    m_screen->frameScheduler().runAfterFrame(this, [this, target] {
        if (!m_shown || !target || !target->window() || !m_screen || m_imageRect.isEmpty())
            return;
        m_screen->noteImageRect(m_page, target->mapRectToScene(m_imageRect));
    });
}

void MushafPageLeafState::reportOwnImageRect()
{
    if (m_shown && m_view)
        reportImageRect(m_view);
}

// Being the current page is not enough: while the pager scrolls, the image's place in the scene is
// still changing.
bool MushafPageLeafState::restingCurrent() const
{
    return m_screen && m_screen->currentPage() == m_page && !m_screen->pagerScrolling();
}

void MushafPageLeafState::followZoom()
{
    disconnect(m_zoomSub);
    auto* zoom = qobject_cast<MushafTransformationController*>(m_zoom.data());
    // The starting state is noted so that the handler below reacts to crossings of 1.01 alone:
    // going from 1.5 to 1.2 does nothing, and from 1.2 to 1.0 reports the image rectangle.
    m_zoomAtRest = !zoom || zoom->zoom() <= 1.01;
    m_zoomGestures->setZoom(zoom);
    if (!zoom)
        return;
    // Back at rest the page image stands where its layout put it again.
    m_zoomSub = connect(zoom, &MushafTransformationController::valueChanged, this, [this, zoom] {
        const bool atRest = zoom->zoom() <= 1.01;
        if (atRest == m_zoomAtRest)
            return;
        m_zoomAtRest = atRest;
        if (atRest)
            reportOwnImageRect();
    });
}

// Asks the controller for metrics, regions and chrome together and publishes them in one update,
// so the page is laid out once and not three times. Chrome that the controller has cached is shown
// at once, ahead of that update.
void MushafPageLeafState::loadPageData()
{
    if (!m_shown || !m_controller)
        return;
    // Each load takes a new number, and forgetPageData raises it too, so an older load for the
    // same page is also recognised as stale.
    const quint64 generation = ++m_loadGeneration;
    const int page = m_page;
    if (const auto cached = m_controller->peekChromeForLibyanPage(page); cached && cached != m_chrome) {
        m_chrome = cached;
        emit dataChanged();
    }
    // Shared by the three callbacks; it lives until the last of them is released, whichever order
    // the answers come in.
    auto join = std::make_shared<PageDataJoin>();
    const auto arrived = [this, join, generation, page] {
        if (--join->left > 0)
            return;
        // A later page's load, or the leaf's disposal, makes this answer stale.
        if (generation != m_loadGeneration || page != m_page)
            return;
        // Metrics and regions are replaced even by empty answers, so nothing of an earlier load
        // remains, while the chrome is replaced just when a new one came and a cached one
        // otherwise stays.
        m_metrics = join->metrics;
        m_regions = join->regions;
        if (join->chrome)
            m_chrome = join->chrome;
        // Must be set before takeHandedTray, which returns while the page is not loaded. The
        // regions it searches and the layout the selection needs are in place by then too.
        m_dataLoaded = true;
        emit dataChanged();
        pickPageMarks();
        relayout();
        takeHandedTray();
    };
    // Two optionals lie inside each other: the outer is empty when the load failed, the inner when
    // the controller has no metrics for the page. Both leave the metrics unset.
    collect(this, m_controller->getPageMetrics(page), [join, arrived](std::optional<std::optional<LibyanPageMetrics>> v) {
        if (v)
            join->metrics = *v;
        arrived();
    });
    collect(this, m_controller->listAyahsOnPage(page), [join, arrived](std::optional<QList<LibyanAyahRegion>> v) {
        if (v)
            join->regions = *v;
        arrived();
    });
    collect(this, m_controller->resolveChromeForLibyanPage(page), [join, arrived](std::optional<MushafPageChrome> v) {
        join->chrome = v;
        arrived();
    });
}

// Picks this page's marks out of the screen's table, in the order of the page's regions. Runs when
// the marks, the screen or the regions change; an equal result sends no signal, so a mark made on
// another page does not redraw this one.
void MushafPageLeafState::pickPageMarks()
{
    QList<AyahMark> marks;
    if (m_screen && !m_screen->ayahMarks().isEmpty()) {
        const QHash<QString, AyahMark>& all = m_screen->ayahMarks();
        for (const LibyanAyahRegion& region : std::as_const(m_regions)) {
            const auto mark = all.constFind(AyahMark::idOf(region.surah, region.ayah));
            if (mark != all.cend())
                marks.append(*mark);
        }
    }
    if (marks == m_pageMarks)
        return;
    m_pageMarks = marks;
    emit ayahMarksChanged();
}

QVariant MushafPageLeafState::regionListValue() const
{
    return QVariant::fromValue(AyahRegionList{m_regions});
}

// Turns each mark into a map that QML can read, with the palette entry already resolved into its
// solid and wash colours.
QVariantList MushafPageLeafState::ayahMarksValue() const
{
    QVariantList out;
    for (const AyahMark& mark : m_pageMarks) {
        const AyahMarkColour& colour = AyahMarkPalette::at(mark.colour);
        out.append(QVariantMap{{QStringLiteral("surah"), mark.surah},
                               {QStringLiteral("ayah"), mark.ayah},
                               {QStringLiteral("colour"), mark.colour},
                               {QStringLiteral("note"), mark.note},
                               {QStringLiteral("solid"), QColor::fromRgba(colour.solid)},
                               {QStringLiteral("wash"), QColor::fromRgba(colour.wash)}});
    }
    return out;
}

} // namespace sq
