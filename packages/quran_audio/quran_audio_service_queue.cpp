// The play queue of QuranAudioService: playing a list of surahs, next and previous, the
// repeat mode and shuffle, and playing the queue's current item.

#include "packages/quran_audio/quran_audio_service.h"

#include "core/audio/session_safe_audio_player.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"

namespace sq {

using namespace std::chrono_literals;
namespace msg = audio_messages;

namespace {

// Past this much of an item, "previous" restarts it instead.
constexpr AudioDuration kPreviousRestartsAfter = 3s;

} // namespace

// The work runs as a job handed to enqueuePlayback, with the list and index captured by value so
// the caller's list may go away before the job starts.
QFuture<void> QuranAudioService::playQueue(const QList<QuranQueueItem>& items, int startIndex)
{
    return enqueuePlayback([this, items, startIndex] { return playQueueBody(items, startIndex).future(); });
}

CoFuture<void> QuranAudioService::playQueueBody(QList<QuranQueueItem> items, int startIndex)
{
    if (items.isEmpty()) {
        co_await awaitWhile(m_life, stopBody().future());
        co_return;
    }
    m_queue.replace(std::move(items), startIndex);
    co_await awaitWhile(m_life, playCurrentBody().future());
}

CoFuture<void> QuranAudioService::playCurrentBody()
{
    const std::optional<QuranQueueItem> item = m_queue.current();
    if (!item)
        co_return;
    // An item may belong to another reciter than the current one. The voice is adopted before the
    // surah is started. If the sources do not know it, the error is both published and thrown, and
    // m_voiceId stays as it was.
    if (item->reciterId != m_voiceId) {
        if (!m_sources || !m_sources->recitationOrNull(item->reciterId)) {
            fail(msg::kVoiceGone);
            throw QuranAudioException(msg::kVoiceGone);
        }
        adoptReciter(item->reciterId);
    }
    co_await awaitWhile(m_life, playSurahBody(item->surah, true, std::nullopt).future());
}

// Used by next and previous, whose futures then finish normally after a playback failure;
// exceptions of other types still pass through.
CoFuture<void> QuranAudioService::playCurrentQuietly()
{
    try {
        co_await awaitWhile(m_life, playCurrentBody().future());
    } catch (const QuranAudioException&) {
        // Published already.
    }
}

QFuture<void> QuranAudioService::next()
{
    return enqueuePlayback([this]() -> QFuture<void> {
        // The step is taken inside the job, so two quick calls each move on from where the queue
        // stands when their turn comes. When the queue cannot step, playback is left alone.
        if (!m_queue.step(+1))
            return doneFuture();
        return playCurrentQuietly().future();
    });
}

QFuture<void> QuranAudioService::previous()
{
    return enqueuePlayback([this] { return previousBody().future(); });
}

CoFuture<void> QuranAudioService::previousBody()
{
    // At 3.2 s the item restarts; at exactly 3 s the queue steps back. Without a current item
    // there is nothing to restart, so only the step is tried.
    if (m_player->position() > kPreviousRestartsAfter && m_queue.current()) {
        co_await awaitWhile(m_life, seekBody(AudioDuration{0}).future());
        co_return;
    }
    if (m_queue.step(-1))
        co_await awaitWhile(m_life, playCurrentQuietly().future());
}

void QuranAudioService::setRepeatMode(QuranRepeatMode mode)
{
    // Setting the mode already in force emits no change.
    if (mode == m_queue.repeatMode())
        return;
    m_queue.setRepeatMode(mode);
    emitChange({});
}

void QuranAudioService::setShuffle(bool on)
{
    if (on == m_queue.shuffle())
        return;
    m_queue.setShuffle(on);
    emitChange({});
}

} // namespace sq
