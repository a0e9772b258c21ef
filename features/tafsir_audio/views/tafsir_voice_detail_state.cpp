/*
 * Presents one voice by combining three sources in the controller: the catalogue entry, the
 * download state of each surah and the engine's playback state. Most getters read these afresh,
 * and the controller's signals tell QML when to read again. Two things are kept instead: the
 * playback mark, so that only real changes are announced, and one cell per requested surah,
 * updated in place. Commands go straight to the controller, and their effects come back through
 * the same signals. Nearly every path checks the controller first, because it may be absent.
 */
#include "features/tafsir_audio/views/tafsir_voice_detail_state.h"

#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "features/quran_audio/reciters/reciter_detail_state.h"
#include "features/quran_audio/reciters/reciter_download_stats.h"
#include "features/quran_audio/reciters/surah_download_rows.h"
#include "features/quran_audio/reciters/surah_download_watcher.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/tafsir_audio/tafsir_voice_texts.h"
#include "features/tafsir_audio/views/tafsir_voice_rules.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Bounds every loop over the surahs, which are numbered from 1 to 114.
constexpr int kSurahs = 114;

// Loading and buffering count as playing, so a tap during either one pauses.
bool isPlayingStatus(QuranPlaybackStatus status)
{
    return status == QuranPlaybackStatus::playing || status == QuranPlaybackStatus::loading
        || status == QuranPlaybackStatus::buffering;
}

} // namespace

TafsirVoiceDetailState::TafsirVoiceDetailState(QObject* parent)
    : QObject(parent)
    , m_controller(tafsirAudioController())
{
    // Without a controller nothing is connected, and the getters fall back to empty or zero
    // values.
    if (!m_controller)
        return;
    connect(&m_controller->engine(), &QuranAudioService::stateChanged, this, &TafsirVoiceDetailState::onPlayback);
    // The catalogue's signal is forwarded directly as voiceChanged, since the name, book and
    // selection are read anew on each call.
    connect(&m_controller->audio(), &TafsirAudio::changed, this, &TafsirVoiceDetailState::voiceChanged);
    connect(&m_controller->audio().downloads(), &TafsirAudioDownloads::changed, this,
            &TafsirVoiceDetailState::onDownloads);
}

TafsirVoiceDetailState::~TafsirVoiceDetailState() = default;

void TafsirVoiceDetailState::setVoiceId(const QString& id)
{
    if (id == m_voiceId)
        return;
    m_voiceId = id;
    // The mark and the existing cells still describe the previous voice, so both are recomputed
    // before voiceChanged lets QML read them.
    onPlayback();
    onDownloads();
    // Only a voice in the catalogue has its downloads refreshed; an unknown id is still kept and
    // announced.
    if (m_controller && known())
        m_controller->audio().downloads().refresh(m_voiceId);
    emit voiceChanged();
}

bool TafsirVoiceDetailState::known() const
{
    // Guards the getters below: once this is true they may dereference both the controller and the
    // voice.
    return m_controller && m_controller->audio().voice(m_voiceId).has_value();
}

QString TafsirVoiceDetailState::name() const
{
    return known() ? m_controller->audio().voice(m_voiceId)->name : QString();
}

QString TafsirVoiceDetailState::bookLine() const
{
    return known() ? m_controller->audio().voice(m_voiceId)->book + u" · يتبع الآيات آيةً آية"_s : QString();
}

QString TafsirVoiceDetailState::versesLine() const
{
    if (!known())
        return {};
    const TafsirVoice voice = *m_controller->audio().voice(m_voiceId);
    return u"الآيات برواية "_s + voice.versesRiwayah + u" بصوت "_s + voice.versesBy;
}

bool TafsirVoiceDetailState::selected() const
{
    return m_controller && m_controller->audio().voiceId() == m_voiceId;
}

QString TafsirVoiceDetailState::spokenName() const
{
    return u"التفسير بصوت "_s + name();
}

int TafsirVoiceDetailState::downloaded() const
{
    if (!m_controller)
        return 0;
    int count = 0;
    // Each comparison adds 0 or 1, so the sum is the number of downloaded surahs; queued, paused
    // and partial ones add nothing.
    for (int surah = 1; surah <= kSurahs; ++surah)
        count += m_controller->audio().downloads().stateOf(m_voiceId, surah).status == TafsirDownloadStatus::downloaded;
    return count;
}

QString TafsirVoiceDetailState::downloadedCount() const
{
    return formatNumerals(QString::number(downloaded()));
}

QString TafsirVoiceDetailState::downloadedTail()
{
    return u"من "_s + formatNumerals(QString::number(kSurahs)) + u" سورة على الجهاز"_s;
}

double TafsirVoiceDetailState::downloadedFraction() const
{
    // With 57 surahs downloaded this gives 57 / 114 = 0.5; the cast keeps the division from being
    // an integer one.
    return double(downloaded()) / kSurahs;
}

QString TafsirVoiceDetailState::sentence() const
{
    const std::optional<TafsirVoice> voice = m_controller ? m_controller->audio().voice(m_voiceId) : std::nullopt;
    qint64 total = 0;
    qint64 onDevice = 0;
    // With no voice the loop body never runs, so the total stays 0 and the short sentence is
    // returned.
    for (int surah = 1; voice && surah <= kSurahs; ++surah) {
        // A surah without a listed size adds nothing to either sum. If only surah 1 has a size,
        // 3500000, and it is downloaded, both sums are 3500000 whatever else is on the device.
        const qint64 size = voice->sizeOf(surah).value_or(0);
        total += size;
        if (m_controller->audio().downloads().stateOf(m_voiceId, surah).status == TafsirDownloadStatus::downloaded)
            onDevice += size;
    }
    if (total <= 0)
        return u"ما لم يُنزَّل يُسمع من الإنترنت."_s;
    return u"على الجهاز "_s + tafsirMegabytes(onDevice) + u" من "_s + tafsirMegabytes(total)
        + u" للكتاب كاملًا. ما لم يُنزَّل يُسمع من الإنترنت."_s;
}

bool TafsirVoiceDetailState::statsShown() const
{
    if (!m_controller)
        return false;
    QHash<int, SurahDownloadState> states;
    for (int surah = 1; surah <= kSurahs; ++surah)
        states.insert(surah, surahStateOfTafsir(surah, m_controller->audio().downloads().stateOf(m_voiceId, surah)));
    // Only running downloads bring up the statistics; finished ones alone do not.
    return ReciterDownloadStats::of(states).inProgress > 0;
}

QVariantList TafsirVoiceDetailState::statPills() const
{
    QVariantList out;
    if (!m_controller)
        return out;
    QHash<int, SurahDownloadState> states;
    for (int surah = 1; surah <= kSurahs; ++surah)
        states.insert(surah, surahStateOfTafsir(surah, m_controller->audio().downloads().stateOf(m_voiceId, surah)));
    for (const ReciterStatPill& pill : reciterStatPills(ReciterDownloadStats::of(states), true))
        out << QVariantMap{{u"label"_s, pill.label},
                           {u"count"_s, formatNumerals(QString::number(pill.count))},
                           {u"tone"_s, pill.tone}};
    return out;
}

QVariantList TafsirVoiceDetailState::surahs() const
{
    QVariantList out;
    for (int surah = 1; surah <= kSurahs; ++surah)
        out << surah;
    return out;
}

QString TafsirVoiceDetailState::countLine() const
{
    return formatNumerals(QString::number(kSurahs)) + u" سورة"_s;
}

QObject* TafsirVoiceDetailState::engine() const
{
    return m_controller ? &m_controller->engine() : nullptr;
}

SurahStateCell* TafsirVoiceDetailState::cell(int surah)
{
    if (surah < 1 || surah > kSurahs)
        return nullptr;
    // A reference into the hash: a first request inserts a null entry, and the assignment below
    // fills that same entry.
    SurahStateCell*& cell = m_cells[surah];
    if (!cell) {
        const TafsirDownloadState state =
            m_controller ? m_controller->audio().downloads().stateOf(m_voiceId, surah) : TafsirDownloadState();
        // The parent owns the cell and keeps the QML engine from taking ownership of an object
        // returned by an invokable.
        cell = new SurahStateCell(surah, surahStateOfTafsir(surah, state), this);
    }
    return cell;
}

QString TafsirVoiceDetailState::statusText(int surah) const
{
    if (!known())
        return {};
    return tafsirSurahStatusText(*m_controller->audio().voice(m_voiceId), surah,
                                 m_controller->audio().downloads().stateOf(m_voiceId, surah));
}

int TafsirVoiceDetailState::playbackOf(int surah) const
{
    // If surah 2 is marked, every other surah answers none; surah 2 answers playing or paused.
    if (!m_mark || m_mark->surah != surah)
        return int(SurahPlayback::none);
    return int(m_mark->playing ? SurahPlayback::playing : SurahPlayback::paused);
}

QString TafsirVoiceDetailState::surahName(int surah) const
{
    return voicePageSurahName(surah);
}

void TafsirVoiceDetailState::onPlayback()
{
    std::optional<Mark> mark;
    if (m_controller) {
        const QuranAudioPlaybackState& state = m_controller->engine().currentState();
        // Another voice playing the same surah gives no mark here.
        if (state.surahNumber && state.voiceId == m_voiceId)
            mark = Mark{*state.surahNumber, isPlayingStatus(state.status)};
    }
    // The mark holds no position, so progress within a surah raises neither the revision nor the
    // signal.
    if (mark == m_mark)
        return;
    m_mark = mark;
    ++m_nowPlayingRevision;
    emit nowPlayingChanged();
}

void TafsirVoiceDetailState::onDownloads()
{
    if (!m_controller)
        return;
    // Cells are keyed by surah alone and outlive a change of voice. Storing into them keeps the
    // pointers QML already holds valid.
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it)
        it.value()->store(surahStateOfTafsir(it.key(), m_controller->audio().downloads().stateOf(m_voiceId, it.key())));
    emit downloadsChanged();
}

void TafsirVoiceDetailState::toggle(int surah)
{
    if (!m_controller)
        return;
    Haptics::selectionClick();
    // The same mark that the row shows decides the action: pause, resume, or start from no mark.
    const SurahPlayback mark = SurahPlayback(playbackOf(surah));
    if (mark == SurahPlayback::playing) {
        m_controller->engine().pause().onFailed([] {});
        return;
    }
    if (mark == SurahPlayback::paused) {
        m_controller->engine().resume().onFailed([] {});
        return;
    }
    // The page may be destroyed before the start is answered, so the continuation checks a guarded
    // pointer. An empty message raises no toast.
    QPointer<TafsirVoiceDetailState> self(this);
    m_controller->playSurah(surah, m_voiceId).then([self](const TafsirAudioController::Message& message) {
        if (self && message)
            emit self->toastRequested(*message);
    });
}

void TafsirVoiceDetailState::download(int surah)
{
    if (!m_controller)
        return;
    Haptics::selectionClick();
    m_controller->audio().downloads().download(m_voiceId, surah);
}

void TafsirVoiceDetailState::cancel(int surah)
{
    if (m_controller)
        m_controller->audio().downloads().cancel(m_voiceId, surah);
}

void TafsirVoiceDetailState::remove(int surah)
{
    if (m_controller)
        m_controller->audio().downloads().remove(m_voiceId, surah).onFailed([] {});
}

void TafsirVoiceDetailState::selectVoice()
{
    // Choosing the voice already selected does nothing, not even the haptic click.
    if (!m_controller || selected())
        return;
    Haptics::selectionClick();
    m_controller->setVoice(m_voiceId);
}

} // namespace sq
