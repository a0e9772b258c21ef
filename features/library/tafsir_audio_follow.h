#pragma once

// How the per-ayah reader follows the recorded short tafsir: the entry heard now is marked,
// and while the recording plays the reader turns to it. Only a change of the heard group
// counts, so repeated position reports of one group cost nothing. A value, fed each change of
// the tafsir player.

#include "features/tafsir_audio/tafsir_access.h"
#include "features/library/tafsir_reader_data.h"

#include <optional>

namespace sq {

// The only book whose recordings exist.
inline constexpr auto kShortTafsirBookId = "tafsir_mukhtasar";

// What the player says at one change: the surah it holds (none when it holds no tafsir
// voice), whether it plays, and the group heard now of that surah.
struct TafsirPlaybackReport
{
    std::optional<int> surah;
    bool playing = false;
    std::optional<TafsirHeardPassage> heard;
};

class TafsirAudioFollow
{
public:
    struct Step
    {
        // The heard index moved (the view marks another entry, or none).
        bool heardChanged = false;
        // The entry to turn to.
        std::optional<int> jumpTo;
    };

    // One change of the player, for the reader showing `bookId` at `currentIndex`.
    Step update(const QString& bookId, const QList<TafsirEntry>& entries, int currentIndex,
                const TafsirPlaybackReport& report);
    std::optional<int> heardIndex() const { return m_heardIndex; }

private:
    std::optional<TafsirHeardPassage> m_lastHeard;
    std::optional<int> m_heardIndex;
};

} // namespace sq
