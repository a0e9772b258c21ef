#pragma once

// A printed page for the word study tests: the edition's ayahs 1:1 (eight words: Hafs 1:1, then 1:2),
// 1:2 (two words, Hafs 1:3) and 1:3 (three words, Hafs 1:4, its last word without a Hafs
// counterpart), one box of ink each, and the study fixture beside the tests.

#include "data/mushaf_words/format/mushaf_word_format.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/word_study/fixture_study_content.h"
#include "features/quran/word_study/word_study_facts.h"
#include "packages/mushaf_share/path_data.h"


namespace sq::testing {

inline constexpr double kStudyPageSide = 1000;

struct StudyWorldWord
{
    int ayah = 0;
    int word = 0;
    int hafsAyah = 0;
    int hafsWord = 0;
    QRect box; // page-art units; empty: no ink
};

inline QList<StudyWorldWord> studyWorldWords()
{
    QList<StudyWorldWord> words;
    int x = 900;
    const auto add = [&](int ayah, int word, int hafsAyah, int hafsWord) {
        words.append({ayah, word, hafsAyah, hafsWord, QRect(x - 80, 100, 80, 60)});
        x -= 100;
    };
    for (int w = 1; w <= 4; ++w)
        add(1, w, 1, w);
    for (int w = 1; w <= 4; ++w)
        add(1, 4 + w, 2, w);
    for (int w = 1; w <= 2; ++w)
        add(2, w, 3, w);
    add(3, 1, 4, 1);
    add(3, 2, 4, 2);
    add(3, 3, 0, 0);
    return words;
}

// The page's word index; `inkless` words get no contour of their own (empty boxes).
inline MushafWordIndexPtr studyWordIndex(bool inkless = false)
{
    const QList<StudyWorldWord> words = studyWorldWords();
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = 1;
    map->canvas = QSizeF(kStudyPageSide, kStudyPageSide);
    map->linePitch = 0.1;
    map->lineCentres = {0.13};
    map->ayahKeys = {QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:3")};
    MushafWordPageEntry page;
    page.page = 1;
    for (int i = 0; i < words.size(); ++i) {
        const StudyWorldWord& w = words[i];
        page.words.append({1, w.ayah, w.word, w.hafsAyah, w.hafsWord});
        if (inkless)
            continue;
        map->pathData += QStringLiteral("M%1 %2H%3V%4H%1Z")
                             .arg(w.box.left())
                             .arg(w.box.top())
                             .arg(w.box.left() + w.box.width())
                             .arg(w.box.top() + w.box.height());
    }
    const QList<MushafSubpath> parts = splitContours(map->pathData);
    for (int n = 0; n < parts.size(); ++n) {
        const MushafSubpath& s = parts[n];
        map->contours.append({{s.left / kStudyPageSide, s.top / kStudyPageSide, s.right / kStudyPageSide,
                               s.bottom / kStudyPageSide},
                              MushafInkKind::ayah, 0, words[n].ayah - 1, int(s.start), int(s.end), s.startX, s.startY,
                              s.relative});
        page.owners.append(quint16(n + 1));
    }
    page.inkFingerprint = mushafInkFingerprint(*map);
    MushafWordAssetContent content;
    content.pages = {page};
    const MushafPageWordsPtr pageWords = MushafWordAsset::parse(encodeMushafWordAsset(content))->page(1);
    return MushafWordIndex::join(pageWords, map);
}

// The fixture beside the tests, compiled into the room.
inline QByteArray studyFixtureBytes()
{
    return FixtureStudyContent::bundledFixture();
}

inline WordStudySources fixtureSources(FixtureStudyContent& fixture)
{
    return fixture.sources();
}

} // namespace sq::testing
