#pragma once

// Where a leaf finds its page's words: the ink repository's map of the page joined with the
// word repository's asset. Null when either service is missing, the page has no map or the
// word data has no record of the page (the leaf then selects ayahs alone).

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QFuture>
#include <QtCore/QList>

#include <functional>

namespace sq {

class LeafWordSource
{
public:
    using Source = std::function<QFuture<MushafWordIndexPtr>(int page, const QList<LibyanAyahRegion>& regions)>;

    // Through the registered repositories, unless a source is installed.
    static QFuture<MushafWordIndexPtr> indexFor(int page, const QList<LibyanAyahRegion>& regions);
    // Tests hand in their own; an empty one restores the repositories.
    static void install(Source source);
};

} // namespace sq
