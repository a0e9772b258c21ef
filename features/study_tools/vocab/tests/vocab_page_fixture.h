#pragma once

// A printed page made of boxes: each word one box contour on its line, the lines evenly
// spaced, so the tests and the benchmark know where every word and line stands.

#include "data/mushaf_words/mushaf_word_index.h"
#include "features/study_tools/vocab/vocab_item.h"
#include "packages/mushaf_share/path_data.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>

#include <memory>

namespace sq::vocab_test {

inline constexpr int kLines = 15;
inline constexpr double kArtWidth = 1000;
inline constexpr double kArtHeight = 1600;
inline constexpr double kPitch = 0.055;

inline double lineCentre(int line)
{
    return 0.1 + line * kPitch;
}

// `lines[i]`: the ayah (surah, ayah) of each word on line i, from the line's start; words are
// numbered on within their ayah. `wordHeight` in page units; 0 leaves every word without ink.
inline MushafWordIndexPtr boxPage(int page, const QList<QList<QPair<int, int>>>& lines, double wordHeight = 0.03)
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = page;
    map->canvas = QSizeF(kArtWidth, kArtHeight);
    map->linePitch = kPitch;
    for (int i = 0; i < kLines; ++i)
        map->lineCentres.append(lineCentre(i));
    auto words = std::make_shared<MushafPageWords>();
    words->page = page;
    QHash<QPair<int, int>, int> numbers;
    QString data;
    for (int line = 0; line < lines.size(); ++line) {
        for (int w = 0; w < lines[line].size(); ++w) {
            const QPair<int, int> ayah = lines[line][w];
            const QString key = QStringLiteral("%1:%2").arg(ayah.first).arg(ayah.second);
            if (!map->ayahKeys.contains(key))
                map->ayahKeys.append(key);
            MushafWord word;
            word.key = {ayah.first, ayah.second, ++numbers[ayah]};
            if (wordHeight > 0) {
                const double left = 60 + w * 110;
                const double top = lineCentre(line) * kArtHeight - wordHeight * kArtHeight / 2;
                const QString box = QStringLiteral("M%1 %2H%3V%4H%1Z")
                                        .arg(left)
                                        .arg(top)
                                        .arg(left + 90)
                                        .arg(top + wordHeight * kArtHeight);
                const MushafSubpath s = splitContours(box).first();
                const int offset = int(data.size());
                data += box;
                map->contours.append({{s.left / kArtWidth, s.top / kArtHeight, s.right / kArtWidth, s.bottom / kArtHeight},
                                      MushafInkKind::ayah, line, int(map->ayahKeys.indexOf(key)),
                                      int(s.start) + offset, int(s.end) + offset, s.startX, s.startY, s.relative});
                word.primary = {int(map->contours.size()) - 1};
            }
            words->words.append(word);
        }
    }
    map->pathData = data;
    words->contourCount = int(map->contours.size());
    return std::make_shared<const MushafWordIndex>(words, map);
}

// Twelve words a line, all of one ayah, for `count` lines from `from`.
inline QList<QList<QPair<int, int>>> ayahOn(int from, int count, QPair<int, int> ayah = {2, 10})
{
    QList<QList<QPair<int, int>>> lines(kLines);
    for (int line = from; line < from + count; ++line)
        lines[line] = QList<QPair<int, int>>(8, ayah);
    return lines;
}

inline VocabItem itemAt(int surah, int ayah, int firstWord, int page = 5)
{
    QuizQuestion q{surah, ayah, firstWord, 1, QStringLiteral("كلمة"), QStringLiteral("المعنى"),
                   {QStringLiteral("خطأ أول"), QStringLiteral("خطأ ثان")}};
    return VocabItem{q, page, {QStringLiteral("خطأ أول"), QStringLiteral("المعنى"), QStringLiteral("خطأ ثان")}};
}

} // namespace sq::vocab_test
