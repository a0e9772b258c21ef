// The resume point of QuranAudioService: noted on pause, stop and failure, following the play
// head while playing (once per ayah when timed, every 5 s of audio otherwise), cleared at the
// end of the audio; the offer to go on and resuming a surah from it.

#include "packages/quran_audio/quran_audio_service.h"

#include "core/audio/session_safe_audio_player.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

using namespace std::chrono_literals;

namespace {

// An untimed point is kept this long before the play head moves it.
constexpr AudioDuration kResumeFollowStep = 5s;
// An untimed point nearer the start than this is not worth offering.
constexpr AudioDuration kResumeWorthFrom = 3s;

} // namespace

void QuranAudioService::setResumePoint(std::optional<QuranResumePoint> point)
{
    // An equal point is not announced again, so callers may set it freely.
    if (point == m_resumePoint)
        return;
    m_resumePoint = std::move(point);
    emit resumePointChanged();
}

void QuranAudioService::restoreResumePoint(const QuranResumePoint& point)
{
    // A point already noted or a surah already loaded is newer than the restored one and wins.
    if (m_resumePoint || m_loadedSurah)
        return;
    setResumePoint(point);
}

void QuranAudioService::noteResumePoint()
{
    const QuranPlaybackStatus s = m_state.status;
    // While the source is broken or recovering, the player's position may not be the listener's
    // place, so the last good point is kept. Idle and completed playback have no place to note.
    if (!m_loadedSurah || m_sourceBroken || m_recovery || s == QuranPlaybackStatus::idle
        || s == QuranPlaybackStatus::completed)
        return;
    // The ayah stays empty when the surah is untimed or no timing is heard; the position alone
    // then marks the place.
    QuranResumePoint point{m_voiceId, *m_loadedSurah, m_player->position(), std::nullopt};
    if (timedSurahLoaded()) {
        if (const std::optional<AyahTiming> heard = heardTiming())
            point.ayah = heard->ayah;
    }
    setResumePoint(point);
}

void QuranAudioService::followResumePoint(AudioDuration position, const std::optional<AyahTiming>& timing)
{
    if (!m_loadedSurah)
        return;
    // Only a point for the same surah and reciter is held back; any other is replaced at once.
    if (m_resumePoint && m_resumePoint->surah == *m_loadedSurah && m_resumePoint->reciterId == m_voiceId) {
        if (!timing) {
            // The distance counts in both directions, so seeking back moves the point too. From 60
            // s, 64.9 s is ignored, while 65 s or 55 s moves it.
            const AudioDuration apart =
                position > m_resumePoint->position ? position - m_resumePoint->position : m_resumePoint->position - position;
            if (apart < kResumeFollowStep)
                return;
        } else if (m_resumePoint->ayah == timing->ayah) {
            return;
        }
    }
    setResumePoint(QuranResumePoint{m_voiceId, *m_loadedSurah, position,
                                    timing ? std::optional<int>(timing->ayah) : std::nullopt});
}

// Gives an offer only while idle, and only if the point's reciter is the current one and still has
// the surah.
std::optional<QuranResumeOffer> QuranAudioService::resumeOffer() const
{
    if (!m_resumePoint || m_resumePoint->reciterId != m_voiceId || m_state.status != QuranPlaybackStatus::idle
        || !m_sources)
        return std::nullopt;
    std::optional<Recitation> recitation;
    try {
        recitation = m_sources->getRecitation(m_voiceId);
    } catch (const QuranAudioException&) {
        return std::nullopt;
    }
    if (!recitation->hasSurah(m_resumePoint->surah))
        return std::nullopt;
    // If the recitation is not timed by ayah, a stored ayah is dropped and the position must
    // qualify by itself. At 2 s an untimed point gives no offer, while one with a usable ayah
    // does.
    const std::optional<int> ayah = recitation->isAyahTimed() ? m_resumePoint->ayah : std::nullopt;
    if (!ayah && m_resumePoint->position < kResumeWorthFrom)
        return std::nullopt;
    return QuranResumeOffer{m_resumePoint->surah, ayah, m_resumePoint->position};
}

QFuture<bool> QuranAudioService::resumeSurah(int surah, int eachAyah, QuranRepeatGap gap)
{
    return resumeSurahBody(surah, eachAyah, gap).future();
}

// Returns false before touching playback when the point does not match or is not worth resuming,
// so the caller can start the surah another way. Errors from starting playback are not turned into
// false; they reach the caller.
CoFuture<bool> QuranAudioService::resumeSurahBody(int surah, int eachAyah, QuranRepeatGap gap)
{
    if (!m_resumePoint || m_resumePoint->surah != surah || m_resumePoint->reciterId != m_voiceId || !m_sources)
        co_return false;
    std::optional<Recitation> recitation;
    try {
        recitation = m_sources->getRecitation(m_voiceId);
    } catch (const QuranAudioException&) {
        co_return false;
    }
    if (!recitation->hasSurah(surah))
        co_return false;
    // Copied because playback moves m_resumePoint on, and the values are needed across the awaits.
    const QuranResumePoint point = *m_resumePoint;
    const bool timed = recitation->isAyahTimed() && point.ayah;
    if (!timed && point.position < kResumeWorthFrom)
        co_return false;
    // Repeating each ayah needs a timed ayah to start from. Otherwise the surah plays from the
    // stored place, and eachAyah and gap are not used.
    if (timed && eachAyah != 0) {
        co_await awaitWhile(m_life, playFromAyah(surah, *point.ayah, eachAyah, gap));
    } else {
        const ResumePlace place = placeOfPoint(point);
        co_await awaitWhile(m_life, enqueuePlayback([this, surah, place] {
                                return playSurahBody(surah, false, place).future();
                            }));
    }
    co_return true;
}

} // namespace sq
