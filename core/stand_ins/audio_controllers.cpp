/*
 * Answers the queries about the tafsir player with null or nullopt, and turns a range of tafsir
 * ayahs into edition ayahs through the ayah numbering.
 */
#include "core/stand_ins/audio_controllers.h"

#include "core/ayah_numbering/ayah_numbering.h"

#include <algorithm>

namespace sq {

// Only a reference is kept, so the service must outlive the controller.
TafsirAudioController::TafsirAudioController(QuranAudioService& playback)
    : m_playback(playback)
{
}

TafsirAudioController* tafsirAudioIfShown()
{
    return nullptr;
}

TafsirAudioPlayback* tafsirAudioPlayback()
{
    return nullptr;
}

std::optional<QuranAudioPlaybackState> tafsirAudioState()
{
    return std::nullopt;
}

std::optional<TafsirHeardPassage> heardTafsirPassage(int)
{
    return std::nullopt;
}

QList<int> tafsirPassageMushafAyahs(int surah, int from, int to)
{
    QList<int> ayahs;
    for (int ayah = from; ayah <= to; ++ayah) {
        for (int edition : qalunAyahNumbersForTafsir(surah, ayah)) {
            // Neighbouring tafsir ayahs may map to the same edition ayah, which is listed once. A
            // range with from > to gives an empty list.
            if (!ayahs.contains(edition))
                ayahs.append(edition);
        }
    }
    std::sort(ayahs.begin(), ayahs.end());
    return ayahs;
}

} // namespace sq
