/*
 * Joins a surah's verse rows to a book's passages although the two may number ayahs differently.
 * It first builds a reverse map from each book ayah to the mushaf ayahs that hold it, then looks
 * up each text block's book range in that map to find the mushaf ayahs the block spans.
 */
#include "features/library/tafsir_under_surah.h"

#include "core/ayah_numbering/ayah_numbering.h"

#include <QtCore/QHash>

#include <algorithm>

namespace sq {

TafsirUnderSurah tafsirUnderSurah(int surah, const QList<VerseModel>& verses, const QList<TafsirAyah>& entries)
{
    TafsirUnderSurah out;
    // Which mushaf ayahs hold each of the book's ayahs.
    QHash<int, QList<int>> mushafOf;
    for (const VerseModel& verse : verses) {
        out.verses.insert(verse.ayahNum, verse);
        const QList<int> tafsirAyahs =
            libyanMushafTafsirAyahNumbers(surah, verse.ayahNum).value_or(tafsirAyahNumbersForQalun(surah, verse.ayahNum));
        for (const int tafsirAyah : tafsirAyahs)
            mushafOf[tafsirAyah].append(verse.ayahNum);
    }

    QList<TafsirAyah> own;
    std::copy_if(entries.cbegin(), entries.cend(), std::back_inserter(own),
                 [surah](const TafsirAyah& entry) { return entry.surah == surah; });
    for (const TafsirBlock& block : tafsirBlocks(own)) {
        const QString text = block.first.text.trimmed();
        if (text.isEmpty())
            continue;
        // Zero stands for no match yet; a block whose numbers match no ayah of the surah is
        // dropped below.
        int first = 0;
        int last = 0;
        // Over the surah's own ayahs, not the block's span: a downloaded book may name any
        // numbers at all.
        for (auto it = mushafOf.cbegin(); it != mushafOf.cend(); ++it) {
            if (it.key() < block.first.ayah || it.key() > block.lastAyah)
                continue;
            for (const int ayah : it.value()) {
                first = first ? std::min(first, ayah) : ayah;
                last = std::max(last, ayah);
            }
        }
        if (!first)
            continue;
        out.passagesByLastAyah[last].append({text, first, last});
        // A block over mushaf ayahs 1 to 3 is stored under 3, and 1 and 2 point to 3. Where blocks
        // overlap, the furthest end wins.
        for (int ayah = first; ayah < last; ++ayah)
            out.continuesTo[ayah] = std::max(out.continuesTo.value(ayah, 0), last);
    }
    return out;
}

} // namespace sq
