#pragma once

// The words of ayahs a list will show further on, cut ahead at the sizes its cards show them:
// every word of each ayah as its printed ayah paints them, and some of its words as a words
// row paints them. An ayah whose words are not known yet is asked for (not urgently) and cut
// once they come. The outlines go to the shared store behind every item about to paint, so a
// card made later finds them cut and its painting asks the worker only for its fills.

#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/views/printed_word_paths.h"

#include <QtCore/QList>

namespace sq {

struct PrintedAheadAyah
{
    int surah = 0;
    int ayah = 0;
    QList<int> rowWords; // 1-based, shown by a words row
};

class PrintedCutAhead
{
public:
    PrintedCutAhead() = delete;

    // The first of a call's ayahs cut ahead: the store keeps what it can, least recent first,
    // and a list's far rows would only push out its near ones.
    static constexpr int kMostAyahs = 40;

    // In the order given; a size of 0 or less leaves those words out.
    static void cut(const QList<PrintedAheadAyah>& ayahs, double ayahSize, double rowSize);
    // What `cut` hands the store for one ayah of these words.
    static QList<PrintedWordPaths::Request> requestsFor(const PrintedAyahWords& words, const QList<int>& rowWords,
                                                        double ayahSize, double rowSize);
};

} // namespace sq
