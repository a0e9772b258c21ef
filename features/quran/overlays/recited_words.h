#pragma once

// A surah's word timings as the word frame follows them: cleaned into reading order, and the
// word sounding at a moment of the surah's audio.

#include "packages/quran_audio/quran_audio_playback_state.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QFuture>
#include <QtCore/QList>

#include <chrono>
#include <optional>

namespace sq {

// How long after a word's end the frame stays on it (a pause in the recitation).
inline constexpr std::chrono::seconds kRecitedWordHold{4};

// The timings sorted by start, without a single word that runs ahead of both neighbours in
// reading order (ayah × 10000 + position): an inner word w between p and n (neighbours in the
// sorted list, not in the result) goes when key(n) < key(w) and key(p) < key(n). The first
// and the last word always stay.
QList<WordTiming> recitedWordsInOrder(const QList<WordTiming>& timings);

// Over words sorted by start: the last word starting at or before `at`, while `at` is at most
// 4 s past its end; none before the first word or after the hold.
std::optional<WordTiming> recitedWordAt(const QList<WordTiming>& words, AudioDuration at);

// A word is framed only while playing, paused or buffering.
bool framesRecitedWords(QuranPlaybackStatus status);

// A finished load's value; none for a failure, a cancel or no result, so a failing source
// only leaves the frame away.
template <class T>
std::optional<T> recitationAnswerOf(const QFuture<T>& done)
{
    try {
        if (done.isValid() && !done.isCanceled() && done.resultCount() > 0)
            return done.result();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace sq
