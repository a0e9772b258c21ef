/*
 * Functions without shared state behind the browse screen: a fixed table of faces, two filters,
 * and builders that turn flat lists into the nested maps the cards draw. Both groupings walk their
 * input once, look for a matching group and append a new one when there is none, which is what
 * keeps first-seen order. Groups are matched by exact text, while a phrase is located inside an
 * ayah through normalizeForMatch.
 */
#include "features/study/feature_browse/browse_rules.h"

#include "features/quran/printed/views/printed_phrase.h"
#include "features/quran/shared/reader_study_text.h"

#include <QtCore/QRegularExpression>

namespace sq {

using namespace Qt::StringLiterals;

// The colour is written as eight hex digits with alpha first, the form QML reads: 0xFF4EAEB1
// becomes #ff4eaeb1. Padding to eight keeps the leading zeros of a small alpha.
QVariantMap BrowseFeatureMeta::toMap() const
{
    return {{u"label"_s, label}, {u"subtitle"_s, subtitle}, {u"glyph"_s, glyph}, {u"regular"_s, regular},
            {u"rgb"_s, QString::asprintf("#%08x", rgb)}};
}

// Each row follows the member order of BrowseFeatureMeta. Faces are not unique: irab and qiraat
// share a glyph, balagha and asbab a colour, so neither can identify a feature.
BrowseFeatureMeta browseFeatureMeta(BrowseFeature feature)
{
    switch (feature) {
    case BrowseFeature::translation:
        return {u"الترجمة"_s, u"ترجمة آيات القرآن الكريم"_s, 0xF57D, false, 0xFF4EAEB1};
    case BrowseFeature::irab:
        return {u"الإعراب"_s, u"إعراب الآيات كلمةً كلمة من كتب الإعراب"_s, 0xF687, false, 0xFF70AD47};
    case BrowseFeature::wordMeanings:
        return {u"معاني الكلمات"_s, u"شرح كل كلمة من كتب ألفاظ القرآن"_s, 0xE522, false, 0xFF5B9BD5};
    case BrowseFeature::sarf:
        return {u"مشكل الإعراب"_s, u"ما أشكل إعرابه من الآيات وتوجيهه"_s, 0xF5FD, false, 0xFF8B6BAE};
    case BrowseFeature::balagha:
        return {u"البلاغة"_s, u"ملاحظات بلاغية على الآيات"_s, 0xF56B, false, 0xFFD4915E};
    case BrowseFeature::topics:
        return {u"موضوع الآية"_s, u"تصنيف موضوعي للآيات"_s, 0xF02C, false, 0xFF1E8A7A};
    case BrowseFeature::waqafat:
        return {u"وقفات"_s, u"تأملات وتدبّرات من أهل العلم"_s, 0xF0EB, true, 0xFFB89A45};
    case BrowseFeature::qiraat:
        return {u"القراءات"_s, u"اختلافات القراءات العشر"_s, 0xF687, false, 0xFF6A5ACD};
    case BrowseFeature::asbab:
        return {u"أسباب النزول"_s, u"سياق نزول الآيات"_s, 0xF70E, false, 0xFFD4915E};
    case BrowseFeature::mutashabihat:
        return {u"المتشابهات"_s, u"آيات تشتبه على الحفاظ"_s, 0xF363, false, 0xFFE06B8A};
    }
    return {};
}

QList<SurahModel> filterBrowseSurahs(const QList<SurahModel>& surahs, const QString& query)
{
    const QString q = query.trimmed();
    if (q.isEmpty())
        return surahs;
    const QString lower = q.toLower();
    QList<SurahModel> shown;
    for (const SurahModel& surah : surahs) {
        // The number has to match whole: 11 finds surah 11 by number, but not 110 or 111.
        if (surah.nameAr.contains(q) || surah.nameEn.toLower().contains(lower) || QString::number(surah.num) == q)
            shown << surah;
    }
    return shown;
}

QList<VerseModel> filterBrowseVerses(const QList<VerseModel>& verses, const QString& query)
{
    // Only the ends are trimmed; spaces inside the query must match the verse's own.
    const QString q = query.trimmed();
    if (q.isEmpty())
        return verses;
    QList<VerseModel> shown;
    for (const VerseModel& verse : verses) {
        if (verse.textAr.contains(q) || QString::number(verse.ayahNum) == q)
            shown << verse;
    }
    return shown;
}

QVariantList groupReadings(const QList<ReadingEntry>& entries)
{
    struct Group
    {
        QString readers;
        int count = 0;
        QStringList readings;
    };
    struct Word
    {
        QString word;
        QList<Group> groups;
    };
    QList<Word> words;
    for (const ReadingEntry& entry : entries) {
        // Trimming only decides whether the word is blank; the key itself keeps its spaces.
        const QString key = entry.word.trimmed().isEmpty() ? u"·"_s : entry.word;
        auto word = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.word == key; });
        if (word == words.end()) {
            words.append(Word{key, {}});
            // Appending may move the list's storage, so the iterator is taken again from the new
            // end.
            word = words.end() - 1;
        }
        auto group = std::find_if(word->groups.begin(), word->groups.end(),
                                  [&](const Group& g) { return g.readers == entry.readers; });
        if (group == word->groups.end()) {
            word->groups.append(Group{entry.readers, 0, {}});
            group = word->groups.end() - 1;
        }
        // Blank readings are counted too, so count can exceed the readings listed. For one word,
        // readers A with x, B with a blank and A with y give A count 2 with x and y, and B count 1
        // with no readings.
        ++group->count;
        if (!entry.reading.trimmed().isEmpty())
            group->readings << entry.reading;
    }
    QVariantList out;
    for (const Word& word : words) {
        QVariantList groups;
        for (const Group& group : word.groups)
            groups << QVariantMap{{u"readers"_s, group.readers}, {u"count"_s, group.count}, {u"readings"_s, group.readings}};
        out << QVariantMap{{u"word"_s, word.word}, {u"groups"_s, groups}};
    }
    return out;
}

QVariantList groupSimilarAyahs(const QString& verseText, const QList<SimilarEntry>& entries)
{
    // The two lists run in parallel, one index per group. Entries with the phrases P, Q, P give
    // phrases P and Q, with two entries in members[0] and one in members[1].
    QStringList phrases;
    QList<QVariantList> members;
    for (const SimilarEntry& entry : entries) {
        const QString phrase = extractCommonPhrase(entry.text, verseText);
        qsizetype at = phrases.indexOf(phrase);
        if (at < 0) {
            phrases << phrase;
            members << QVariantList();
            at = phrases.size() - 1;
        }
        QVariantList positions;
        for (int p : printed::phrasePositions(entry.text, phrase, normalizeForMatch))
            positions << p;
        members[at] << QVariantMap{{u"surah"_s, entry.surah}, {u"ayah"_s, entry.ayah}, {u"text"_s, entry.text},
                                   {u"surahName"_s, entry.surahName}, {u"positions"_s, positions}};
    }
    QVariantList out;
    for (qsizetype i = 0; i < phrases.size(); ++i)
        out << QVariantMap{{u"phrase"_s, phrases.at(i)}, {u"entries"_s, members.at(i)}};
    return out;
}

QList<HighlightSpan> buildHighlighted(const QString& ayahText, const QString& phrase)
{
    static const QRegularExpression space(u"\\s+"_s);
    const QStringList words = ayahText.split(space, Qt::SkipEmptyParts);
    const QStringList wanted = phrase.split(space, Qt::SkipEmptyParts);
    // Folding word by word keeps the indexes of the split words, so a run found in folded can be
    // cut out of words in its original spelling.
    QStringList folded;
    for (const QString& w : words)
        folded << normalizeForMatch(w);
    QStringList foldedWanted;
    for (const QString& w : wanted)
        foldedWanted << normalizeForMatch(w);
    // An empty phrase would match at the first word and give an empty marked span.
    if (!wanted.isEmpty()) {
        // With 5 words and a phrase of 2, i runs from 0 to 3; a phrase longer than the text skips
        // the loop.
        for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
            if (folded.mid(i, wanted.size()) != foldedWanted)
                continue;
            QList<HighlightSpan> spans;
            // The joining spaces go to the unmarked spans, so the mark covers the words alone: a b
            // c d with the phrase b c gives "a ", "b c" and " d".
            if (i > 0)
                spans << HighlightSpan{words.mid(0, i).join(u' ') + u' ', false};
            spans << HighlightSpan{words.mid(i, wanted.size()).join(u' '), true};
            if (i + wanted.size() < words.size())
                spans << HighlightSpan{u' ' + words.mid(i + wanted.size()).join(u' '), false};
            return spans;
        }
    }
    // Without a match the text keeps its own spacing, while a match rejoins the words with single
    // spaces.
    return {HighlightSpan{ayahText, false}};
}

} // namespace sq
