/*
 * Holds what a reciter's page shows and carries out its taps, through one port for voices and
 * downloads and another for the audio engine. connectPorts() wires both and makes a watcher of
 * surah states. After that, voice changes arrive in onVoices(), surah states in onStatesChanged()
 * and playback in onPlayback(), which update the cached fields and emit the signals views follow.
 * The visible list is computed from the voice, the filter and the watcher's cells. Picking is a
 * mode with its own list, handed to the downloads port at the end. Starting playback chains
 * futures and shows a toast when a step fails.
 */
#include "features/quran_audio/reciters/reciter_detail_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran_audio/player/listening_services.h"
#include "features/quran_audio/reciters/reciter_downloads_port.h"
#include "features/quran_audio/reciters/surah_download_watcher.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_units.h"

namespace sq {

namespace {

// Meant for a future that has already finished, as in the whenFinished() callbacks; on a running
// one it would block. waitForFinished() rethrows a stored exception, which counts as failure, and
// so does a cancelled future.
bool failed(QFuture<void> done)
{
    try {
        done.waitForFinished();
    } catch (...) {
        return true;
    }
    return done.isCanceled();
}

// Empty when no reader is registered; quranSurahs() then falls back to 1..114. The constructor
// stores this function, not its result, so a reader registered later is still found.
QList<int> registeredQuranSurahs()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    const QuranController* reader =
        registry.isRegistered<QuranController>() ? registry.tryFind<QuranController>() : nullptr;
    QList<int> numbers;
    if (reader) {
        for (const SurahModel& surah : reader->surahs())
            numbers << surah.num;
    }
    return numbers;
}

} // namespace

ReciterDetailState::ReciterDetailState(QObject* parent)
    : QObject(parent),
      m_ownDownloads(std::make_unique<RegistryReciterDownloads>()),
      m_ownEngine(std::make_unique<RegistryListeningEngine>()),
      m_downloads(m_ownDownloads.get()),
      m_engine(m_ownEngine.get()),
      m_quranSurahs(registeredQuranSurahs)
{
    connectPorts();
}

ReciterDetailState::ReciterDetailState(ReciterDownloadsPort& downloads, ListeningEnginePort& engine, QObject* parent)
    : QObject(parent), m_downloads(&downloads), m_engine(&engine)
{
    connectPorts();
}

// The connections go first, so that nothing the watcher or the ports emit while being torn down
// calls back into this object.
ReciterDetailState::~ReciterDetailState()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    disconnect(m_playbackConnection);
    if (m_watcher)
        m_watcher->dispose();
}

void ReciterDetailState::usePorts(ReciterDownloadsPort& downloads, ListeningEnginePort& engine)
{
    m_downloads = &downloads;
    m_engine = &engine;
    // Must run before the resets below: the current watcher was built on the old downloads port,
    // and connectPorts() disposes and replaces it while that port still exists.
    connectPorts();
    m_ownDownloads.reset();
    m_ownEngine.reset();
}

// May run again after usePorts(): it drops the old connections and watcher first, so no signal is
// handled twice. It ends by announcing everything anew, since any value may differ under the new
// ports.
void ReciterDetailState::connectPorts()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_watcher)
        m_watcher->dispose();
    // Looked up once, so the port follows the controller it finds.
    m_downloads->present();
    m_watcher = std::make_unique<SurahDownloadWatcher>(*m_downloads);
    m_connections << connect(m_downloads, &ReciterDownloadsPort::recitationsChanged, this, &ReciterDetailState::onVoices)
                  << connect(m_downloads, &ReciterDownloadsPort::selectionChanged, this, &ReciterDetailState::onVoices)
                  << connect(m_downloads, &ReciterDownloadsPort::queueChanged, this, &ReciterDetailState::queueChanged)
                  << connect(m_watcher.get(), &SurahDownloadWatcher::revisionChanged, this,
                             &ReciterDetailState::onStatesChanged)
                  << connect(m_watcher.get(), &SurahDownloadWatcher::statsChanged, this, [this] {
                         emit statsChanged();
                         // The repair segment shows while a surah is broken.
                         const bool shown = m_filter == SurahFilter::repair || m_watcher->stats().broken > 0;
                         if (shown != m_repairShown) {
                             m_repairShown = shown;
                             emit filterBarChanged();
                         }
                     });
    attachEngine();
    onVoices();
    emit statsChanged();
    emit queueChanged();
}

// The playback connection is kept apart from m_connections, so attaching an engine replaces only
// that one. onPlayback() runs at once to pick up what is already playing, or to clear the mark
// when there is no engine.
void ReciterDetailState::attachEngine()
{
    disconnect(m_playbackConnection);
    m_service = m_engine->engine();
    if (m_service)
        m_playbackConnection =
            connect(m_service, &QuranAudioService::stateChanged, this, &ReciterDetailState::onPlayback);
    emit engineChanged();
    onPlayback();
}

void ReciterDetailState::setReciterId(const QString& id)
{
    if (id == m_reciterId)
        return;
    m_reciterId = id;
    onVoices();
}

void ReciterDetailState::onVoices()
{
    // Also run when the voice list or the selection changes, so the cached recitation and selected
    // flag are read again even if the id is the same. An id the port does not know leaves
    // m_recitation empty.
    m_recitation = m_downloads->recitationOf(m_reciterId);
    m_selected = m_recitation && m_downloads->selectedReciterId() == m_reciterId;
    m_repairShown = m_filter == SurahFilter::repair || (m_watcher && m_watcher->stats().broken > 0);
    emit pageChanged();
    emit filterBarChanged();
    rebuildList();
}

void ReciterDetailState::onStatesChanged()
{
    // Each row follows its own cell: the unfiltered list never needs rebuilding.
    if (m_filter == SurahFilter::all || !m_recitation)
        return;
    // Under a filter a state change can move a surah in or out. The list is computed and compared
    // first, so a change that leaves the same surahs emits no listChanged.
    if (computeVisible() != m_visible)
        rebuildList();
}

void ReciterDetailState::onPlayback()
{
    const std::optional<NowPlaying> now = m_service ? nowPlayingOf(m_service->currentState()) : std::nullopt;
    // States that reduce to the same voice, surah and flag are dropped here: going from loading to
    // playing emits nothing, while pausing does.
    if (now == m_nowPlaying)
        return;
    m_nowPlaying = now;
    ++m_nowPlayingRevision;
    emit nowPlayingChanged();
}

QList<int> ReciterDetailState::quranSurahs() const
{
    QList<int> numbers = m_quranSurahs ? m_quranSurahs() : QList<int>{};
    // Covers both a source that is not set and one that returns nothing, so callers get a list
    // that is never empty.
    if (numbers.isEmpty()) {
        for (int s = 1; s <= 114; ++s)
            numbers << s;
    }
    return numbers;
}

QList<int> ReciterDetailState::computeVisible() const
{
    // The list stays empty until this voice is the selected one: the port's surah states are
    // looked up by surah number alone, with no voice id.
    if (!m_recitation || !m_selected)
        return {};
    return visibleSurahs(quranSurahs(), *m_recitation, m_filter,
                         [this](int surah) { return m_watcher->cell(surah)->state(); });
}

void ReciterDetailState::rebuildList()
{
    m_visible = computeVisible();
    ++m_listBuilds;
    emit listChanged();
}

// An unknown voice shows the raw id it was asked for; a known one without an Arabic name, or with
// an empty one, shows its own id.
QString ReciterDetailState::title() const
{
    if (!m_recitation)
        return m_reciterId;
    return m_recitation->arabicName && !m_recitation->arabicName->isEmpty() ? *m_recitation->arabicName
                                                                            : m_recitation->id;
}

QString ReciterDetailState::reciterName() const
{
    return title();
}

QString ReciterDetailState::imageUrl() const
{
    return m_recitation ? m_recitation->imageUrl.value_or(QString()) : QString();
}

QString ReciterDetailState::capabilityLine() const
{
    return m_recitation ? reciterCapabilityLine(*m_recitation) : QString();
}

int ReciterDetailState::total() const
{
    return m_recitation ? reciterSurahTotal(*m_recitation, int(quranSurahs().size())) : 0;
}

void ReciterDetailState::setFilter(int filter)
{
    // Out of range values are clamped, not refused: -1 becomes `all` and 9 becomes `repair`.
    const SurahFilter f = SurahFilter(std::clamp(filter, 0, int(SurahFilter::repair)));
    if (f == m_filter)
        return;
    m_filter = f;
    // The same rule as in connectPorts() and onVoices(): the repair segment stays while it is the
    // chosen filter, even with nothing broken. Choosing another filter is then what removes it.
    const bool shown = m_filter == SurahFilter::repair || m_watcher->stats().broken > 0;
    m_repairShown = shown;
    emit filterBarChanged();
    rebuildList();
}

QStringList ReciterDetailState::filterLabels() const
{
    QStringList labels;
    // The labels follow the enum's order with repair last, so a label's position equals its
    // filter's value; filterIndex() relies on this.
    for (SurahFilter f : {SurahFilter::all, SurahFilter::downloaded, SurahFilter::downloading, SurahFilter::missing})
        labels << surahFilterLabel(f);
    if (m_repairShown)
        labels << surahFilterLabel(SurahFilter::repair);
    return labels;
}

int ReciterDetailState::filterIndex() const
{
    const int index = int(m_filter);
    // Falls back to the first segment if the repair label is not in the bar: index 4 does not fit
    // four labels.
    return index < filterLabels().size() ? index : 0;
}

QVariantList ReciterDetailState::visibleSurahsValue() const
{
    QVariantList out;
    out.reserve(m_visible.size());
    for (int s : m_visible)
        out << s;
    return out;
}

QString ReciterDetailState::countLine() const
{
    return visibleCountLine(int(m_visible.size()), total());
}

ReciterDownloadStats ReciterDetailState::stats() const
{
    return m_watcher ? m_watcher->stats() : ReciterDownloadStats{};
}

QVariantList ReciterDetailState::statPills() const
{
    QVariantList out;
    for (const ReciterStatPill& pill : reciterStatPills(stats(), false))
        out << QVariantMap{{QStringLiteral("label"), pill.label},
                           {QStringLiteral("count"), formatNumerals(QString::number(pill.count))},
                           {QStringLiteral("tone"), pill.tone}};
    return out;
}

double ReciterDetailState::savedFractionValue() const
{
    return savedFraction(stats().valid, total());
}

int ReciterDetailState::queueLength() const
{
    return m_downloads->queueLength();
}

bool ReciterDetailState::downloadsPaused() const
{
    return m_downloads->downloadsPaused();
}

QString ReciterDetailState::queueLine() const
{
    // A non-empty error replaces the progress text. queueLineIsError() makes the same test, so the
    // two must change together for the styling to match the words.
    if (const std::optional<QString> error = m_downloads->errorText(); error && !error->isEmpty())
        return *error;
    return downloadQueueLine(queueLength(), downloadsPaused());
}

bool ReciterDetailState::queueLineIsError() const
{
    const std::optional<QString> error = m_downloads->errorText();
    return error && !error->isEmpty();
}

bool ReciterDetailState::hasEngine() const
{
    return m_service != nullptr;
}

QObject* ReciterDetailState::engineObject() const
{
    return m_service.data();
}

SurahStateCell* ReciterDetailState::cell(int surah)
{
    return m_watcher->cell(surah);
}

int ReciterDetailState::playbackOf(int surah) const
{
    return m_nowPlaying ? int(m_nowPlaying->forRow(m_reciterId, surah)) : int(SurahPlayback::none);
}

QString ReciterDetailState::surahName(int surah) const
{
    return voicePageSurahName(surah);
}

// The reader's own Arabic name comes first; without a reader, or when the surah is absent there or
// has an empty name, the audio package's name is used.
QString voicePageSurahName(int surah)
{
    ServiceRegistry& registry = ServiceRegistry::global();
    if (const QuranController* reader =
            registry.isRegistered<QuranController>() ? registry.tryFind<QuranController>() : nullptr) {
        for (const SurahModel& s : reader->surahs()) {
            if (s.num == surah && !s.nameAr.isEmpty())
                return s.nameAr;
        }
    }
    return quranAudioSurahName(surah);
}

// A row that is playing pauses and a paused one resumes, both without touching the queue or the
// voice. Any other row starts from the beginning of the chain: refresh its state, then play.
void ReciterDetailState::togglePlay(int surah)
{
    if (!m_service)
        return;
    const SurahPlayback mark = SurahPlayback(playbackOf(surah));
    if (mark == SurahPlayback::playing) {
        Haptics::selectionClick();
        m_service->pause().onFailed([] {});
        return;
    }
    if (mark == SurahPlayback::paused) {
        Haptics::selectionClick();
        m_service->resume().onFailed([] {});
        return;
    }
    // The stored state may be out of date, so it is refreshed before the check for broken audio.
    // The refresh's own result is ignored; the decision rests on stateFor() alone.
    whenFinished(this, m_downloads->refreshOne(surah), [surah](ReciterDetailState& self, QFuture<void>) {
        if (self.m_downloads->stateFor(surah).hasBrokenLocalAudio()) {
            self.toast(reciter_messages::kRepairFirst, QStringLiteral("retry"));
            return;
        }
        self.playSurahNow(surah);
    });
}

void ReciterDetailState::playSurahNow(int surah)
{
    if (!m_service)
        return;
    Haptics::selectionClick();
    // Guarded because the engine may be destroyed before the voice is set; the callback then
    // reports failure instead of calling it.
    QPointer<QuranAudioService> service = m_service;
    // The voice is set before the surah starts, as playSurah() takes only a number. If that fails
    // nothing is played, so the surah is not heard in another voice.
    whenFinished(this, m_service->setReciter(m_reciterId), [surah, service](ReciterDetailState& self, QFuture<void> set) {
        if (failed(set) || !service) {
            self.toast(reciter_messages::kSurahFailed, QStringLiteral("info"));
            return;
        }
        whenFinished(&self, service->playSurah(surah), [](ReciterDetailState& page, QFuture<void> played) {
            if (failed(played))
                page.toast(reciter_messages::kSurahFailed, QStringLiteral("info"));
        });
    });
}

// Asks the port for the voice again instead of using the cached m_recitation, and takes all
// offered surahs: the filter and the selected flag play no part.
QList<QuranQueueItem> ReciterDetailState::queueForThisReciter() const
{
    const std::optional<Recitation> voice = m_downloads->recitationOf(m_reciterId);
    return voice ? queueForReciter(*voice, quranSurahs()) : QList<QuranQueueItem>{};
}

void ReciterDetailState::playAll(bool shuffle)
{
    const QList<QuranQueueItem> queue = queueForThisReciter();
    if (!m_service || queue.isEmpty())
        return;
    Haptics::selectionClick();
    QPointer<QuranAudioService> service = m_service;
    whenFinished(this, m_service->setReciter(m_reciterId),
                 [queue, shuffle, service](ReciterDetailState& self, QFuture<void> set) {
                     if (failed(set) || !service) {
                         self.toast(reciter_messages::kQueueFailed, QStringLiteral("info"));
                         return;
                     }
                     // Set only once the voice is accepted, so a failed start leaves the shuffle
                     // setting alone, and before playQueue(), so that it is in place when the
                     // queue starts.
                     service->setShuffle(shuffle);
                     whenFinished(&self, service->playQueue(queue), [](ReciterDetailState& page, QFuture<void> played) {
                         if (failed(played))
                             page.toast(reciter_messages::kQueueFailed, QStringLiteral("info"));
                     });
                 });
}

void ReciterDetailState::startPicking()
{
    // A second call while picking keeps the picks made so far.
    if (m_picking)
        return;
    m_picking = true;
    m_picked.clear();
    ++m_pickRevision;
    emit pickChanged();
}

void ReciterDetailState::stopPicking()
{
    m_picking = false;
    m_picked.clear();
    ++m_pickRevision;
    emit pickChanged();
}

void ReciterDetailState::togglePick(int surah)
{
    // Uses the cell's present state, not the one the row had when picking began, so a surah that
    // has since started downloading is refused.
    if (!m_picking || !surahPickable(m_watcher->cell(surah)->state()))
        return;
    Haptics::selectionClick();
    if (m_picked.contains(surah))
        m_picked.removeAll(surah);
    else
        m_picked << surah;
    ++m_pickRevision;
    emit pickChanged();
}

void ReciterDetailState::selectAllNotDownloaded()
{
    if (!m_picking)
        return;
    // Candidates come from the visible list, so an active filter narrows what select-all collects;
    // picks hidden by the filter are kept.
    const QList<int> candidates =
        selectAllCandidates(m_visible, [this](int surah) { return m_watcher->cell(surah)->state(); });
    const QList<int> after = toggleSelectAll(m_picked, candidates);
    // Reached when there are no candidates, for instance when each visible surah is downloaded or
    // pending; the revision then stays as it is.
    if (after == m_picked)
        return;
    m_picked = after;
    ++m_pickRevision;
    emit pickChanged();
}

void ReciterDetailState::downloadPicked()
{
    // Copied first, because stopPicking() clears m_picked. Picking ends even when nothing was
    // picked, in which case no download is asked for.
    const QList<int> picked = m_picked;
    stopPicking();
    if (!picked.isEmpty())
        m_downloads->downloadSurahs(picked).onFailed([] {});
}

void ReciterDetailState::refresh()
{
    // The empty handler swallows a failure: the page shows no toast for it. The download, repair
    // and delete commands below do the same.
    m_downloads->refreshAll().onFailed([] {});
}

void ReciterDetailState::selectThis()
{
    // Unlike the download commands, a failure here is told to the user. On success nothing is
    // updated directly: the port's selectionChanged leads to onVoices(), which fills the list.
    whenFinished(this, m_downloads->selectReciter(m_reciterId, true), [](ReciterDetailState& self, QFuture<void> done) {
        if (failed(done))
            self.toast(reciter_messages::kVoiceGone, QStringLiteral("info"));
    });
}

void ReciterDetailState::download(int surah)
{
    m_downloads->downloadSurah(surah).onFailed([] {});
}

void ReciterDetailState::repair(int surah)
{
    m_downloads->repairSurah(surah).onFailed([] {});
}

void ReciterDetailState::cancel(int surah)
{
    m_downloads->cancelSurah(surah);
}

void ReciterDetailState::deleteSurah(int surah)
{
    m_downloads->deleteSurah(surah).onFailed([] {});
}

void ReciterDetailState::downloadAll()
{
    m_downloads->downloadAllSurahs().onFailed([] {});
}

void ReciterDetailState::pauseDownloads()
{
    m_downloads->pauseDownloads();
}

void ReciterDetailState::resumeDownloads()
{
    m_downloads->resumeDownloads();
}

void ReciterDetailState::stopDownloads()
{
    m_downloads->stopDownloads();
}

} // namespace sq
