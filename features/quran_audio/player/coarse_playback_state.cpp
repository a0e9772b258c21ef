/*
 * Narrows the service's stateChanged down to the changes that matter to a view that does not
 * follow the position. The constructor copies the current state; onSource then compares each new
 * state with that copy through sameButPosition, and stores it and emits changed only when they
 * differ. The position in value() therefore dates from the last published change and may lag
 * behind the service.
 */
#include "features/quran_audio/player/coarse_playback_state.h"

#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

namespace {

const char* const kCoarseStateName = "coarse playback state";

// A single item has no next, even under repeat all. In a queue of 3, index 2 has a next only when
// repeatMode is all, since 2 < 2 fails.
bool coarseHasNext(const QuranAudioPlaybackState& s)
{
    const qsizetype n = s.queue ? s.queue->size() : 0;
    return n >= 2 && (s.repeatMode == QuranRepeatMode::all || s.queueIndex < n - 1);
}

bool coarseHasPrevious(const QuranAudioPlaybackState& s)
{
    const qsizetype n = s.queue ? s.queue->size() : 0;
    return n >= 2 && (s.repeatMode == QuranRepeatMode::all || s.queueIndex >= 1);
}

} // namespace

CoarsePlaybackState::CoarsePlaybackState(QuranAudioService& service)
    : QObject(&service), m_service(service), m_value(service.currentState())
{
    setObjectName(QString::fromLatin1(kCoarseStateName));
    connect(&service, &QuranAudioService::stateChanged, this, &CoarsePlaybackState::onSource);
}

CoarsePlaybackState& CoarsePlaybackState::of(QuranAudioService& service)
{
    // The constructor sets this name and makes the service the parent, so the next call finds the
    // object here instead of making a second one.
    if (auto* found = service.findChild<CoarsePlaybackState*>(QString::fromLatin1(kCoarseStateName),
                                                              Qt::FindDirectChildrenOnly))
        return *found;
    return *new CoarsePlaybackState(service);
}

void CoarsePlaybackState::onSource()
{
    const QuranAudioPlaybackState& next = m_service.currentState();
    if (sameButPosition(m_value, next))
        return;
    // Stored before the signal, so that a slot reading value() sees the new state.
    m_value = next;
    emit changed();
}

bool CoarsePlaybackState::sameButPosition(const QuranAudioPlaybackState& a, const QuranAudioPlaybackState& b)
{
    // NaN never equals itself, so two speeds that are not numbers count as a change.
    return a.status == b.status && a.voiceId == b.voiceId && a.surahNumber == b.surahNumber
        && a.ayahNumber == b.ayahNumber && a.duration == b.duration && a.sourceKind == b.sourceKind
        && a.errorMessage == b.errorMessage && a.repeatRemaining == b.repeatRemaining
        && a.repeatCount == b.repeatCount && a.playbackSpeed == b.playbackSpeed && a.queue == b.queue
        && a.queueIndex == b.queueIndex && a.repeatMode == b.repeatMode && a.shuffle == b.shuffle
        && a.repeatWaiting == b.repeatWaiting && a.repeatWaitEndsAt == b.repeatWaitEndsAt
        && a.talqeenActive == b.talqeenActive && a.canStepBack == b.canStepBack
        && a.canStepForward == b.canStepForward && a.reconnecting == b.reconnecting
        && coarseHasNext(a) == coarseHasNext(b) && coarseHasPrevious(a) == coarseHasPrevious(b);
}

} // namespace sq
