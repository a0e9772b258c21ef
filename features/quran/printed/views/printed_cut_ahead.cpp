/*
 * Turns the words of coming ayahs into the same paint inputs their items would use, so the shared
 * store can prepare the outlines under matching requests. Ayahs whose words can be had at once are
 * handed over directly, and the others when their load returns. Both paths go through requestsFor,
 * which adds the whole-ayah words first and the row words after them.
 */
#include "features/quran/printed/views/printed_cut_ahead.h"

#include "core/async/when_finished.h"

#include "features/quran/printed/views/printed_row_geometry.h"
#include "features/quran/printed/views/printed_word_item.h"
#include "features/quran/printed/views/printed_word_state.h"

#include <QtCore/QCoreApplication>

namespace sq {

QList<PrintedWordPaths::Request> PrintedCutAhead::requestsFor(const PrintedAyahWords& words,
                                                              const QList<int>& rowWords, double ayahSize,
                                                              double rowSize)
{
    QList<PrintedWordItem::Inputs> inputs;
    if (ayahSize > 0) {
        // As the ayah's ink paints them: each word whole, on the row's scale.
        for (const PrintedAyahWord& word : words) {
            PrintedWordItem::Inputs in;
            in.index = word.index;
            in.word = word.word;
            in.scale = printed::rowScale(ayahSize);
            inputs.append(in);
        }
    }
    if (rowSize > 0) {
        // As a words row paints them: with what the row leaves out of each.
        for (const int number : rowWords) {
            // A row word without ink is left out alone, and the rest are still requested.
            const std::optional<PrintedWordInk> ink = printedWordInk(words, number, rowSize, false);
            if (!ink)
                continue;
            PrintedWordItem::Inputs in;
            in.index = ink->index;
            in.word = ink->position;
            in.skip = ink->skip;
            in.anchor = ink->anchor;
            in.base = ink->base;
            in.baselineAt = ink->baselineAt;
            in.scale = printed::rowScale(rowSize);
            inputs.append(in);
        }
    }
    // No origins and a pixel ratio of 0 are passed, because no item or window exists here to take
    // them from.
    return PrintedWordItem::requestsFor(inputs, {}, 0);
}

void PrintedCutAhead::cut(const QList<PrintedAheadAyah>& ayahs, double ayahSize, double rowSize)
{
    // Written as a negated comparison so that NaN counts as no size too.
    if (!(ayahSize > 0) && !(rowSize > 0))
        return;
    // The limit is on places in the list, not on ayahs cut: of 60 entries the first 40 are looked
    // at, and invalid ones among them use up a place.
    const qsizetype n = std::min<qsizetype>(ayahs.size(), kMostAyahs);
    for (qsizetype i = 0; i < n; ++i) {
        const PrintedAheadAyah& a = ayahs[i];
        if (a.surah <= 0 || a.ayah <= 0)
            continue;
        // resolveNow is tried only for an ayah not known yet. A known ayah may still have no
        // words, so peek is checked, and either way no load is started.
        if (PrintedAyahSource::known(a.surah, a.ayah) || PrintedAyahSource::resolveNow(a.surah, a.ayah)) {
            if (const PrintedAyahWordsPtr words = PrintedAyahSource::peek(a.surah, a.ayah))
                PrintedWordPaths::shared().prepareLater(requestsFor(*words, a.rowWords, ayahSize, rowSize));
            continue;
        }
        // Answered on the interface thread, where the ayah source lives (none as the
        // program ends: nothing to cut for).
        QCoreApplication* const app = QCoreApplication::instance();
        if (!app)
            return;
        // The row words and sizes are captured by value because the caller's list may be gone when
        // the load finishes.
        whenResult(app, PrintedAyahSource::load(a.surah, a.ayah, false),
                   [rowWords = a.rowWords, ayahSize, rowSize](const PrintedAyahWordsPtr& words) {
                       if (words)
                           PrintedWordPaths::shared().prepareLater(requestsFor(*words, rowWords, ayahSize, rowSize));
                   });
    }
}

} // namespace sq
