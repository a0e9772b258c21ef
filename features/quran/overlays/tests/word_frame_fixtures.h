#pragma once

// A small printed page for the word frame's tests: words of surah 2 laid right to left on
// two lines of a 1000-unit page (line 0 at y 150..250, line 1 at 550..650), each word a box 80
// wide with gaps of 20, joined with its hand-made ink map into a word index; a starred word
// carries a small star contour of its own. And word timings for those words.

#include "data/mushaf_words/format/mushaf_word_format.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "packages/mushaf_share/path_data.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QList>

#include <memory>

namespace sq::testing {

struct FramePageWord
{
    int ayah = 0;
    int position = 0;
    int line = 0;
    bool starred = false;
};

struct FramePage
{
    std::shared_ptr<MushafPageInkMap> map;
    std::shared_ptr<const MushafWordAsset> asset;
    MushafWordIndexPtr index;
};

inline FramePage framePage(int page, const QList<FramePageWord>& words)
{
    constexpr double side = 1000;
    struct Box
    {
        QRect box;
        int line;
        quint16 owner;
    };
    QList<Box> boxes;
    QList<int> placed(2, 0);
    QList<MushafWordEntry> entries;
    for (int i = 0; i < words.size(); ++i) {
        const FramePageWord& w = words[i];
        const int x = 900 - 100 * placed[w.line]++;
        const int y = w.line == 0 ? 150 : 550;
        boxes.append({QRect(x, y, 80, 100), w.line, quint16(i + 1)});
        if (w.starred)
            boxes.append({QRect(x + 30, y - 20, 10, 10), w.line, quint16(kMushafOwnerStar | (i + 1))});
        entries.append({2, w.ayah, w.position, w.ayah, w.position});
    }
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = page;
    map->canvas = QSizeF(side, side);
    map->linePitch = 0.4;
    map->lineCentres = {0.2, 0.6};
    map->ayahKeys = {u"2:1"_qs, u"2:2"_qs, u"2:3"_qs};
    for (const Box& b : boxes)
        map->pathData += QStringLiteral("M%1 %2H%3V%4H%1Z")
                             .arg(b.box.left())
                             .arg(b.box.top())
                             .arg(b.box.left() + b.box.width())
                             .arg(b.box.top() + b.box.height());
    const QList<MushafSubpath> parts = splitContours(map->pathData);
    QList<quint16> owners;
    for (int n = 0; n < parts.size(); ++n) {
        const MushafSubpath& s = parts[n];
        map->contours.append({{s.left / side, s.top / side, s.right / side, s.bottom / side},
                              MushafInkKind::ayah,
                              boxes[n].line,
                              0,
                              int(s.start),
                              int(s.end),
                              s.startX,
                              s.startY,
                              s.relative});
        owners.append(boxes[n].owner);
    }
    MushafWordAssetContent content;
    content.pages = {{page, mushafInkFingerprint(*map), entries, owners, {}}};
    FramePage made;
    made.map = map;
    made.asset = MushafWordAsset::parse(encodeMushafWordAsset(content));
    made.index = MushafWordIndex::join(made.asset->page(page), map);
    return made;
}

// Ayah 1 (words 1 to 5) and ayah 2 (words 1 and 2) on line 0; ayah 2 (words 3 and 4) and
// ayah 3 (words 1 to 3, the second starred) on line 1. Word indexes 0 to 11 in this order.
inline FramePage standardFramePage(int page = 10)
{
    return framePage(page, {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {1, 5, 0}, {2, 1, 0}, {2, 2, 0},
                            {2, 3, 1}, {2, 4, 1}, {3, 1, 1}, {3, 2, 1, true}, {3, 3, 1}});
}

inline WordTiming timedWord(int ayah, int position, double startSeconds, double endSeconds)
{
    WordTiming w;
    w.ayah = ayah;
    w.position = position;
    w.start = AudioDuration(qint64(startSeconds * 1e6));
    w.end = AudioDuration(qint64(endSeconds * 1e6));
    return w;
}

// Every word of the standard page, one a second from 0 (each sounding 0.9 s), in page order;
// the starred word of ayah 3 is recited as two words, so the recitation counts ayah 3 to 4
// (its positions 3 and 4 are the printed 2 and 3).
inline DoreSurahAlignment standardFrameTimings()
{
    DoreSurahAlignment alignment;
    const QList<std::pair<int, int>> spoken = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2},
                                               {2, 3}, {2, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 4}};
    for (int i = 0; i < spoken.size(); ++i)
        alignment.words.append(timedWord(spoken[i].first, spoken[i].second, i, i + 0.9));
    return alignment;
}

} // namespace sq::testing
