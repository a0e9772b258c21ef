/*
 * Turns corpus records into what the screens show: counted phrases, a root's header, one form's
 * places, the rows of a places list and the credit. Filtering by form keeps the given order, so
 * its result can go straight into the row builder. That builder groups neighbours only: places of
 * one ayah that are not adjacent get a card each. The search for the last run's start uses the
 * same surah and ayah test, so the two must change together.
 */
#include "features/study_tools/corpus/corpus_rules.h"

#include "core/numerals/arabic_noun.h"
#include "data/study/study_sample.h"

#include <QtCore/QUrl>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QString corpusPlaceCount(qint64 n)
{
    return nouns::place.count(n);
}

QString corpusAyahCount(qint64 n)
{
    return nouns::ayah.count(n);
}

QString corpusSurahCount(qint64 n)
{
    return nouns::surah.count(n);
}

QString corpusRootHeader(const CorpusRoot& root)
{
    return u"ورد في "_s + corpusPlaceCount(root.occurrences) + u" · "_s + corpusAyahCount(root.ayahs) + u" · "_s
           + corpusSurahCount(root.surahs);
}

QList<CorpusPlace> corpusPlacesOfForm(const QList<CorpusPlace>& places, const QString& form)
{
    if (form.isEmpty())
        return places;
    QList<CorpusPlace> out;
    // A place without a lemma matches no form, so it shows only when the form is empty.
    for (const CorpusPlace& place : places)
        if (place.lemma && *place.lemma == form)
            out.append(place);
    return out;
}

QVariantList corpusPlaceEntries(const QList<CorpusPlace>& places, const CorpusWordMap& map)
{
    QVariantList out;
    out.reserve(places.size());
    qsizetype i = 0;
    while (i < places.size()) {
        const CorpusPlace& first = places.at(i);
        qsizetype end = i + 1;
        while (end < places.size() && places.at(end).surah == first.surah && places.at(end).ayah == first.ayah)
            ++end;
        QStringList words;
        QList<int> marks;
        // Without a map the run starts unmarked; with one, the first unmapped word ends the
        // lookups for its run.
        bool allMap = bool(map);
        for (qsizetype k = i; k < end; ++k) {
            const CorpusPlace& place = places.at(k);
            words.append(place.text);
            if (!allMap)
                continue;
            const std::optional<std::pair<int, int>> mapped = map(place.surah, place.ayah, place.word);
            if (mapped)
                marks.append(mapped->second);
            else
                allMap = false;
        }
        if (!allMap)
            marks.clear();
        std::sort(marks.begin(), marks.end());
        // Two Hafs words may land on one edition word. unique drops only neighbouring duplicates,
        // hence the sort first: 4, 2, 4 becomes 2, 4.
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
        QVariantList shownMarks;
        for (int m : marks)
            shownMarks.append(m);
        out.append(QVariantMap{{u"card"_s, true},
                               {u"surah"_s, first.surah},
                               {u"ayah"_s, first.mushafAyah()},
                               {u"words"_s, words.join(u" · "_s)},
                               {u"marks"_s, shownMarks}});
        // These fillers keep a place's index equal to its row.
        for (qsizetype k = i + 1; k < end; ++k)
            out.append(QVariantMap{{u"card"_s, false}});
        i = end;
    }
    return out;
}

qsizetype corpusLastRunStart(const QList<CorpusPlace>& places)
{
    qsizetype start = places.size();
    // Testing start first keeps last() from being called on an empty list.
    while (start > 0 && places.at(start - 1).surah == places.last().surah && places.at(start - 1).ayah == places.last().ayah)
        --start;
    return start;
}

QString corpusCreditText(bool sample, const QString& site)
{
    if (sample)
        return studySourceLine(QString(), true);
    const QString address = site.isEmpty() ? QString() : u" ("_s + site + u')';
    return u"التحليل الصرفي: المدونة القرآنية"_s + address + u"، برخصة GNU GPL.\n"_s
           + u"الإعراب النحوي: The Quranic Treebank، مبني عليها.\n"_s + u"عن vududuro radedava."_s;
}

QString corpusCreditSite(const QString& setting)
{
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    // QUrl lowercases the scheme, so HTTPS passes too.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QString();
    return url.toString();
}

} // namespace sq
