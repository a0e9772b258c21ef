// The leaf's cards over the reader's services: the controller's page data, surahs and
// divisions, the screen's recitation and tasmee starts, the page export, and the selection's
// presses on a frame medallion or a surah header.

#include "features/quran/reader/mushaf_page_leaf_state.h"

#include "core/kit/app_toast.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "data/library/library_book_values.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/quran/reader/reader_recitation_commands.h"
#include "features/quran/share/export_progress_overlay.h"
#include "features/quran/share/mushaf_export_service.h"
#include "features/study/division_cards/division_card_sheets.h"
#include "packages/mushaf_share/inks.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"

#include <QtQuick/QQuickItem>

namespace sq {

// Runs as the first step of the constructor, before m_cards, the view, the screen or the
// controller are set. The lambdas therefore capture the leaf and read its members when called,
// which also lets one set of ports follow later changes of page, screen and controller.
LeafPageCards::Ports MushafPageLeafState::cardPorts()
{
    LeafPageCards::Ports ports;
    ports.page = [this] { return m_page; };
    ports.mounted = [this] { return m_shown && m_view; };
    // A leaf without a controller answers with a finished empty list, so the caller can wait on
    // the result in the same way in both cases.
    ports.ayahsOnPage = [this](int page) {
        return m_controller ? m_controller->listAyahsOnPage(page) : QtFuture::makeReadyFuture(QList<LibyanAyahRegion>());
    };
    ports.surah = [this](int surah) -> QFuture<std::optional<SurahModel>> {
        // Surah numbers start at 1 and the list at 0, so surah 1 is read from index 0. A number
        // outside the controller's list, or a missing controller, goes on to the text repository,
        // and without that to a finished empty answer.
        if (m_controller && surah >= 1 && surah <= m_controller->surahs().size())
            return QtFuture::makeReadyFuture(std::optional<SurahModel>(m_controller->surahs().at(surah - 1)));
        if (auto* text = ServiceRegistry::global().tryFind<QuranRepository>())
            return text->getSurah(surah);
        return QtFuture::makeReadyFuture(std::optional<SurahModel>());
    };
    ports.surahStartJuz = [this] {
        return m_controller ? m_controller->getSurahStartJuzMap() : QtFuture::makeReadyFuture(QMap<int, int>());
    };
    // Two kinds of absence stay apart here: nullopt means no table is registered, while a finished
    // empty list means the table was there but its loading failed.
    ports.thumuns = []() -> std::optional<QFuture<QList<ThumunModel>>> {
        ThumunRepository* table = ServiceRegistry::global().tryFind<ThumunRepository>();
        if (!table)
            return std::nullopt;
        // The entries are read after init has finished, since the table is filled by then; a
        // failure in either step ends as an empty list and does not reach the caller as an
        // exception.
        return table->init().then([table] { return table->all(); }).onFailed([] { return QList<ThumunModel>(); });
    };
    ports.navigateToThumn = [this](const ThumunModel& thumn) {
        if (m_controller)
            m_controller->navigateToThumnEntry(thumn);
    };
    // surahNameOf is empty without a controller or for a number outside its list; the card then
    // shows the number itself, such as "5".
    ports.surahName = [this](int surah) {
        const QString name = surahNameOf(surah);
        return name.isEmpty() ? QString::number(surah) : name;
    };
    ports.toast = [this](const ToastRequest& request) {
        if (m_view)
            AppToast::instance()->show(m_view, request);
    };
    // Looked up at each call, so a screen set or replaced later is the one asked; null while the
    // leaf has no screen.
    ports.audio = [this]() -> ReaderRecitationAudio* { return m_screen ? m_screen->recitationAudio() : nullptr; };
    ports.followNewRecitation = [this] {
        if (m_screen)
            m_screen->selection()->followNewRecitation();
    };
    ports.reciteSurah = [this](int surah, const QString& name) {
        if (m_screen)
            m_screen->recitation()->startTasmeeForSurah(surah, name);
    };
    ports.reciteDivision = [this](int thumn, bool wholeHizb) {
        if (m_screen)
            m_screen->recitation()->startTasmeeForDivision(thumn, wholeHizb);
    };
    ports.playFrom = [this](int surah, int ayah) {
        return m_cards ? m_cards->playFromAyah(surah, ayah) : QtFuture::makeReadyFuture();
    };
    // The answer comes back through the tafsirChoicesWanted signal, not as a return value. No
    // library and a failed load both send an empty list, so the request is still answered. With
    // m_cards as the context, the continuations run on its thread and are dropped if it is
    // destroyed first.
    ports.tafsirChoices = [this](int surah, int ayah) {
        LibraryRepository* library = ServiceRegistry::global().tryFind<LibraryRepository>();
        if (!library) {
            emit m_cards->tafsirChoicesWanted(surah, ayah, {});
            return;
        }
        // The index may still be loading: the choices open once it is in, if the leaf is still shown.
        library->getIndex()
            .then(m_cards,
                  [this, surah, ayah](const LibraryIndex& index) {
                      if (m_shown && m_view)
                          emit m_cards->tafsirChoicesWanted(surah, ayah, libraryBookValues(index.books));
                  })
            .onFailed(m_cards, [this, surah, ayah] {
                if (m_shown && m_view)
                    emit m_cards->tafsirChoicesWanted(surah, ayah, {});
            });
    };
    ports.selectedAyah = [this] { return m_selection->selectedAyah(); };
    // Without an export service the count is 0, and the two export ports below likewise finish
    // with no PDF and no images.
    ports.exportPageCount = [](int surah) {
        auto* service = ServiceRegistry::global().tryFind<MushafExportService>();
        return service ? service->surahPageCount(surah) : QtFuture::makeReadyFuture(0);
    };
    // The pages come out in the reader's palette.
    const auto inks = [this] { return MushafInks::of(m_screen ? m_screen->mushafPalette() : MushafPalette()); };
    ports.chooseExport = [this](int pages, const QString& name) { return showSurahExportSheet(m_view, pages, name); };
    // The inks lambda is copied into the port and called when the export starts, so the pages take
    // the palette in use at that moment, not the one from when the ports were built.
    ports.exportPdf = [inks](int surah, const QString& name) {
        auto* service = ServiceRegistry::global().tryFind<MushafExportService>();
        return service ? service->surahPdf(inks(), surah, name) : QtFuture::makeReadyFuture(std::optional<QByteArray>());
    };
    ports.exportImages = [inks](std::function<void(int, int)> progress, int surah, const QString& name) {
        auto* service = ServiceRegistry::global().tryFind<MushafExportService>();
        return service ? service->surahImages(std::move(progress), inks(), surah, name)
                       : QtFuture::makeReadyFuture(QList<QByteArray>());
    };
    ports.share = [](const QList<ShareFile>& files, const QString& subject) { return shareExportedFiles(files, subject); };
    ports.showSurahCard = [this](SurahCardActions actions, SurahCardData data) {
        return DivisionCardSheets::showSurahCard(m_view, std::move(actions), std::move(data));
    };
    ports.showThumnCard = [this](ThumnCardActions actions, ThumnCardData data) {
        return DivisionCardSheets::showThumnCard(m_view, std::move(actions), std::move(data));
    };
    // One port drives the overlay's whole life. The first text that is not empty creates it, later
    // texts update it, and an empty text dismisses and releases it, so the next export starts with
    // a new overlay. An empty text with no overlay showing does no harm.
    ports.progress = [this](const QString& text) {
        if (text.isEmpty()) {
            if (m_exportProgress)
                m_exportProgress->dismiss();
            m_exportProgress.reset();
            return;
        }
        if (!m_exportProgress)
            m_exportProgress = readerExportProgress(m_view);
        m_exportProgress->show(text);
    };
    return ports;
}

// Called by selectionPorts to fill in the hooks that lead from a press to a card. The hooks use
// m_cards, which the constructor has already built before it makes the selection.
void MushafPageLeafState::addCardHooks(LeafSelection::Ports& ports)
{
    ports.medallionAt = [this](QPointF scene) -> std::optional<SdqMedallion> {
        const SdqFullPageGeometryPtr geometry = m_fullGeometry;
        const double t = frameAmount();
        // A medallion answers presses from the point where the frame is at least half in: at 0.4
        // the press finds none, at 0.5 the geometry is asked for the current amount.
        if (!geometry || t < 0.5)
            return std::nullopt;
        return geometry->medallionAt(scene, t);
    };
    ports.openDivisionCard = [this](const SdqMedallion& medallion) { m_cards->showSdqThumnCard(medallion); };
    ports.surahHeaderAt = [this](int page, QPointF normalized) { return m_cards->surahHeaderAt(page, normalized); };
    ports.openSurahCard = [this](int surah, int page) { m_cards->showSurahCard(surah, page); };
    // A tray opened by a press starts at its first card, not where a walk left it.
    ports.clearTrayCard = [] { AyahTrayCards::forgetKeptCard(); };
}

// Hands the accessibility helper the same page, regions and cards that touch uses, so an action
// taken through it opens the same card or tray as a press does.
LeafAccessibility::Ports MushafPageLeafState::accessibilityPorts()
{
    LeafAccessibility::Ports ports;
    ports.page = [this] { return m_page; };
    ports.overviewShown = [this] { return m_screen && m_screen->overviewOpen(); };
    ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return m_regions; };
    // The loaded chrome comes first, then whatever the controller has cached for the page, then an
    // empty name, so a name can be read before the page's own load is finished.
    ports.pageSurahName = [this] {
        if (m_chrome)
            return m_chrome->surahName;
        const auto cached = m_controller ? m_controller->peekChromeForLibyanPage(m_page) : std::nullopt;
        return cached ? cached->surahName : QString();
    };
    ports.surahName = [this](int surah) { return surahNameOf(surah); };
    // Read from the placement table and not from the frame geometry, so the medallions are listed
    // whatever the frame's amount. The list is empty until the table is loaded and for a page it
    // does not contain.
    ports.medallions = [this] {
        const SdqFullPageDataPtr data = SdqFullPageArt::instance().loaded();
        return data && data->placements().contains(m_page) ? data->placements().value(m_page).medallions
                                                           : QList<SdqMedallion>();
    };
    ports.openSurahCard = [this](int surah, int page) { m_cards->showSurahCard(surah, page); };
    ports.openDivisionCard = [this](const SdqMedallion& medallion) { m_cards->showSdqThumnCard(medallion); };
    ports.openAyahTools = [this](const LibyanAyahRegion& region) {
        // The tray opens at its first card, not where a walk left it.
        AyahTrayCards::forgetKeptCard();
        m_selection->selectAyahByKey(region);
    };
    // A turn's buttons are renamed after the new page's first frame, not in the key's handling.
    ports.afterFrame = [this](std::function<void()> fn) { FrameScheduler::instance().runAfterFrame(this, std::move(fn)); };
    // Turns false after a failed load too, because loadPageData marks the page loaded once its
    // three answers are in, with or without values.
    ports.loading = [this] { return !m_dataLoaded; };
    return ports;
}

} // namespace sq
