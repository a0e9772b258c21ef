// The reader screen's recitation: its commands (ReaderRecitationCommands), the follower of the
// recited ayah (ReaderRecitationFollower) and the two offers at start-up (ReaderResumeOffers),
// over the registered engine and download controller (RegistryRecitationAudio).

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/guide/guide_service.h"
#include "core/kit/app_toast.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "features/quran/reader/reader_recitation_commands.h"
#include "features/quran/reader/reader_recitation_follower.h"
#include "features/quran/reader/reader_resume_offers.h"
#include "features/quran_audio/player/listening_hints.h"
#include "features/tasmee/tasmee_portion_builder.h"

namespace sq {

namespace {

constexpr int kTrashIcon = 0xF1F8;

// Already finished and holding no region, so that a caller waiting on it goes on as it would for
// an ayah that was not found.
QFuture<std::optional<LibyanAyahRegion>> noRegion()
{
    return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>());
}

} // namespace

// A toast needs an item to appear on; without a guide context the request is dropped.
void MushafReaderScreenState::showToast(const ToastRequest& request) const
{
    if (m_guideContext)
        AppToast::instance()->show(m_guideContext, request);
}

// Builds the audio first, since all three parts take it by reference. The tray walk and the bars
// are handed to the follower directly and must exist before this runs; what the lambdas reach for
// is looked up only when they are called.
void MushafReaderScreenState::composeRecitation()
{
    // Audio supplied through the ports is taken as it is; the one made here belongs to the screen.
    m_recitationAudio = m_ports.recitationAudio ? m_ports.recitationAudio : new RegistryRecitationAudio(this);
    const auto toast = [this](const ToastRequest& request) { showToast(request); };
    const auto region = [this](int surah, int ayah) { return m_ctrl ? m_ctrl->ayahRegion(surah, ayah) : noRegion(); };

    ReaderRecitationCommands::Ports commands;
    commands.mounted = [this] { return mounted(); };
    // Zero says that there is no surah to name, as no surah has that number.
    commands.currentSurah = [this] { return m_ctrl ? m_ctrl->displaySurah() : 0; };
    commands.currentPage = [this] { return currentPage(); };
    // The selection's request, as the ayah actions' (the selected voice's page for now).
    commands.openDownloadsSheet = [this] { m_selection->openAudioDownloadsSheet(); };
    commands.toast = toast;
    commands.allSurahs = [this] {
        // The repository comes first; the controller's list is the fallback, wrapped as a finished
        // future so that both ways look alike to the caller.
        if (auto* text = ServiceRegistry::global().tryFind<QuranRepository>())
            return text->getAllSurahs();
        return QtFuture::makeReadyFuture(m_ctrl ? m_ctrl->surahs() : QList<SurahModel>());
    };
    commands.portions = [] {
        return std::make_unique<TasmeePortionBuilder>(ServiceRegistry::global().tryFind<LibyanMushafGeometryRepository>());
    };
    commands.initThumuns = [] {
        auto* thumuns = ServiceRegistry::global().tryFind<ThumunRepository>();
        // Without a repository this finishes at once, and the thumuns port then gives an empty
        // list.
        return thumuns ? thumuns->init() : QtFuture::makeReadyFuture();
    };
    commands.thumuns = [] {
        auto* thumuns = ServiceRegistry::global().tryFind<ThumunRepository>();
        // Also empty while the repository is still loading, so initThumuns has to finish before an
        // empty list means anything.
        return thumuns && thumuns->isLoaded() ? thumuns->all() : QList<ThumunModel>();
    };
    m_recitation = new ReaderRecitationCommands(*m_recitationAudio, std::move(commands), this);

    ReaderRecitationFollower::Ports follower;
    follower.mounted = [this] { return mounted(); };
    follower.highlightSetting = [this] {
        SettingsController* s = settings();
        return !s || s->readerAudioAyahHighlight();
    };
    follower.ayahRegion = region;
    follower.anyTrayOpen = [this] { return anyTrayOpen(); };
    follower.trayOpenings = [this] { return m_selection->trayOpenings(); };
    // The check for null allows the follower to ask before composeScroll has created the
    // auto-scroll.
    follower.autoScrolling = [this] { return m_autoScroll && m_autoScroll->running(); };
    follower.currentPage = [this] { return currentPage(); };
    follower.spread = [this] { return m_spreadMode; };
    follower.closeTrays = [this] { closeTrays(); };
    follower.jumpToPage = [this](int page) { jumpTo(page); };
    follower.toast = toast;
    // Given references to the audio, the walk and the bars, the follower must not be used once one
    // of them is gone.
    m_follower = new ReaderRecitationFollower(*m_recitationAudio, m_trayWalk->follow(), *m_bars, std::move(follower), this);

    ReaderResumeOffers::Ports offers;
    offers.clock = &m_clock;
    offers.mounted = [this] { return mounted(); };
    offers.guideRunning = [] { return GuideService::instance().isRunning(); };
    offers.inView = [this] { return m_inView; };
    offers.routeCurrent = [this] { return std::optional<bool>(m_routeCurrent); };
    offers.ayahRegion = region;
    offers.jumpTo = [this](int page) { return jumpTo(page); };
    offers.followNewRecitation = [this] { m_selection->followNewRecitation(); };
    offers.toast = toast;
    offers.offerLeftoverCleanup = [this] {
        // The answer can come long after the question, so the callbacks hold a guarded pointer. It
        // is read when the offer is made, by which time the assignment below has filled
        // m_resumeOffers.
        QPointer<ReaderResumeOffers> asker(m_resumeOffers);
        maybeOfferLeftoverRecordingsCleanup(
            ServiceRegistry::global().tryFind<QuranAudioDownloadController>(),
            [asker](const QString& megabytes, const QString& reciter) {
                // If the offers are gone, the answer is no, and the question does not stay open.
                return asker ? asker->askLeftoverCleanup(megabytes, reciter) : QtFuture::makeReadyFuture(false);
            },
            [this, asker] {
                // The notice appears only if the offers still exist and the screen is still
                // mounted.
                if (asker && mounted())
                    showToast({LeftoverRecordingsOffer::deletedText(), kTrashIcon});
            });
    };
    m_resumeOffers = new ReaderResumeOffers(*m_recitationAudio, std::move(offers), this);
}

} // namespace sq
