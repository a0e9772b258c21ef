/*
 * Compares each player report with the last heard group and answers whether the marked entry
 * changed and, only while playing, which entry to turn to.
 */
#include "features/library/tafsir_audio_follow.h"

namespace sq {

TafsirAudioFollow::Step TafsirAudioFollow::update(const QString& bookId, const QList<TafsirEntry>& entries,
                                                  int currentIndex, const TafsirPlaybackReport& report)
{
    Step step;
    if (bookId != QLatin1String(kShortTafsirBookId) || entries.isEmpty())
        return step;
    // A group reported without a surah counts as nothing heard.
    const std::optional<TafsirHeardPassage> heard = report.surah ? report.heard : std::nullopt;
    if (heard == m_lastHeard)
        return step;
    m_lastHeard = heard;
    if (heard && report.surah) {
        const int index = nearestEntryIndex(entries, *report.surah, heard->first);
        step.heardChanged = m_heardIndex != index;
        m_heardIndex = index;
        if (index != currentIndex && report.playing)
            step.jumpTo = index;
        return step;
    }
    // Nothing is heard now: a mark still set is cleared and reported once.
    if (m_heardIndex) {
        m_heardIndex.reset();
        step.heardChanged = true;
    }
    return step;
}

} // namespace sq
