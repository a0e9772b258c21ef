/*
 * Turns the corpus words of an ayah into plain maps that a QML list can draw, and opens the
 * screens their chips lead to. StudyCorpusRules takes the words out of the extras map and hands
 * them to corpusWordRows with a lookup that moves each word from Hafs numbering to the edition's.
 * Each row then carries its own chips, and a chip holds the root or chapter id that openRoot or
 * openChapter takes. Nothing is kept between calls.
 */
#include "features/quran/study/study_corpus_card.h"

#include "core/numerals/arabic_noun.h"
#include "features/quran/printed/views/printed_phrase.h"
#include "features/quran/reader_settings/study_screens.h"

#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// A null value and a blank one both come out empty, so callers need a single isEmpty test for
// "nothing there".
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

QString corpusGrammarLine(const QVariant& posAr, const QVariant& featuresAr)
{
    const QString pos = textOf(posAr);
    const QString features = textOf(featuresAr);
    // The features often open with the part of speech, and joining both would say it twice: "اسم"
    // with "اسم مجرور" gives "اسم مجرور", while "اسم" with "مجرور" gives "اسم، مجرور".
    if (!pos.isEmpty() && features.startsWith(pos))
        return features;
    QStringList parts;
    if (!pos.isEmpty())
        parts << pos;
    if (!features.isEmpty())
        parts << features;
    return parts.join(u"، "_s);
}

QVariantList corpusWordRows(const QVariantList& words, const CorpusPlaceLookup& place)
{
    QVariantList rows;
    rows.reserve(words.size());
    for (const QVariant& w : words) {
        const QVariantMap word = w.toMap();
        const int surah = word.value(u"surah"_s).toInt();
        const int hafsAyah = word.value(u"ayah"_s).toInt();
        const int number = word.value(u"word"_s).toInt();
        // An empty std::function tests false, and calling it would throw, so a caller without a
        // lookup gets rows with no edition place.
        const std::optional<std::pair<int, int>> edition = place ? place(surah, hafsAyah, number) : std::nullopt;

        QStringList segments;
        const QVariantList segmentMaps = word.value(u"segments"_s).toList();
        // A single segment would only repeat the word's own grammar line, so it is skipped and the
        // joined segments text stays empty.
        if (segmentMaps.size() > 1) {
            for (const QVariant& s : segmentMaps) {
                const QVariantMap segment = s.toMap();
                segments << segment.value(u"text"_s).toString() + u": "_s
                                + corpusGrammarLine(segment.value(u"posAr"_s), segment.value(u"featuresAr"_s));
            }
        }

        // Every chip is given the same five keys, with an empty root or -1 where one does not
        // apply, so a delegate can read them without asking the kind first.
        QVariantList chips;
        const QString root = textOf(word.value(u"root"_s));
        if (!root.isEmpty())
            chips << QVariantMap{{u"kind"_s, u"root"_s}, {u"label"_s, u"الجذر: "_s + root}, {u"root"_s, root},
                                 {u"chapterId"_s, -1}, {u"tappable"_s, true}};
        const QString lemma = textOf(word.value(u"lemma"_s));
        if (!lemma.isEmpty())
            chips << QVariantMap{{u"kind"_s, u"lemma"_s}, {u"label"_s, u"الأصل: "_s + lemma}, {u"root"_s, QString()},
                                 {u"chapterId"_s, -1}, {u"tappable"_s, false}};
        for (const QVariant& r : word.value(u"relations"_s).toList()) {
            const QVariantMap relation = r.toMap();
            const QVariant chapter = relation.value(u"chapterId"_s);
            // Tested before toInt, which turns a missing id into 0. An id of 0 therefore still
            // counts as a chapter, and only an absent one becomes -1 and not tappable.
            const bool hasChapter = !chapter.isNull() && chapter.isValid();
            chips << QVariantMap{{u"kind"_s, u"relation"_s},
                                 {u"label"_s, relation.value(u"relation"_s).toString()},
                                 {u"root"_s, QString()},
                                 {u"chapterId"_s, hasChapter ? chapter.toInt() : -1},
                                 {u"tappable"_s, hasChapter}};
        }

        // Ayah and word are replaced together or both set to -1, so a Hafs number is not passed
        // off as the edition's. The surah stays as the corpus gives it.
        rows << QVariantMap{{u"text"_s, word.value(u"text"_s).toString()},
                            {u"surah"_s, surah},
                            {u"ayah"_s, edition ? edition->first : -1},
                            {u"word"_s, edition ? edition->second : -1},
                            {u"grammar"_s, corpusGrammarLine(word.value(u"posAr"_s), word.value(u"featuresAr"_s))},
                            {u"segments"_s, segments.join(u" · "_s)},
                            {u"chips"_s, chips}};
    }
    return rows;
}

QVariantList StudyCorpusRules::words(const QVariant& extras)
{
    return extras.toMap().value(u"corpusWords"_s).toList();
}

QVariantList StudyCorpusRules::rows(const QVariantList& words)
{
    return corpusWordRows(words, [](int surah, int hafsAyah, int word) {
        return printed::mushafWordForHafs(surah, hafsAyah, word);
    });
}

QString StudyCorpusRules::countText(const QVariantList& words)
{
    return words.isEmpty() ? QString() : nouns::word.count(words.size());
}

QString StudyCorpusRules::closingNote()
{
    return u"الكلمات برسم رواية حفص كما في المدونة، والأرقام بترقيم مصحفنا."_s;
}

bool StudyCorpusRules::openRoot(QObject* context, const QString& root)
{
    return StudyScreens::instance()->push(u"CorpusRootScreen"_s, {{u"root"_s, root}}, context);
}

bool StudyCorpusRules::openChapter(QObject* context, int chapterId)
{
    // Matches the -1 that corpusWordRows writes for a relation without a chapter; 0 passes.
    if (chapterId < 0)
        return false;
    return StudyScreens::instance()->push(u"NahwChapterScreen"_s, {{u"chapterId"_s, chapterId}}, context);
}

} // namespace sq
