/*
 * Cleans corpus text, maps a place to the edition's numbering and turns word records into variant
 * maps. CorpusWord::toMap nests the maps of its segments and relations, and its keys are present
 * whatever the word lacks.
 */
#include "data/study/corpus_records.h"

#include "core/ayah_numbering/ayah_numbering.h"

namespace sq {

using namespace Qt::StringLiterals;

namespace {

QVariant corpusOptional(const std::optional<QString>& text)
{
    // Missing text becomes an invalid QVariant, which stays distinct from a text that is present
    // but empty.
    return text ? QVariant(*text) : QVariant();
}

} // namespace

QString cleanCorpusText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Working by UTF-16 unit is enough, since each character changed here is a single unit;
    // surrogate halves pass through default unchanged.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x0671: out += QChar(0x0627); break;
        case 0x06ED:
        case 0x06EB:
        case 0x06E3: break;
        default: out += c;
        }
    }
    return out;
}

int CorpusPlace::mushafAyah() const
{
    // With no edition ayah for the Hafs one, the Hafs number itself is the answer.
    const QList<int> numbers = qalunAyahNumbersForTafsir(surah, ayah);
    return numbers.isEmpty() ? ayah : numbers.first();
}

QVariantMap CorpusSegment::toMap() const
{
    return {{u"text"_s, text}, {u"posAr"_s, corpusOptional(posAr)}, {u"featuresAr"_s, corpusOptional(featuresAr)}};
}

QVariantMap CorpusRelation::toMap() const
{
    return {{u"chapterId"_s, chapterId ? QVariant(*chapterId) : QVariant()}, {u"relation"_s, relation}};
}

QVariantMap CorpusWord::toMap() const
{
    QVariantList segmentMaps;
    for (const CorpusSegment& segment : segments)
        segmentMaps << segment.toMap();
    QVariantList relationMaps;
    for (const CorpusRelation& r : relations)
        relationMaps << r.toMap();
    return {{u"surah"_s, surah},
            {u"ayah"_s, ayah},
            {u"word"_s, word},
            {u"text"_s, text},
            {u"posAr"_s, corpusOptional(posAr)},
            {u"root"_s, corpusOptional(root)},
            {u"lemma"_s, corpusOptional(lemma)},
            {u"featuresAr"_s, corpusOptional(featuresAr)},
            {u"segments"_s, segmentMaps},
            {u"relations"_s, relationMaps},
            {u"glossEn"_s, corpusOptional(glossEn)}};
}

} // namespace sq
