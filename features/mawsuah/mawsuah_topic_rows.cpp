/*
 * Turns a loaded index into the texts that section cards, topic tiles and search hits show. Tiles
 * and hits share one path: mawsuahSearchResults builds each hit with mawsuahTopicRow, which takes
 * its second line from mawsuahTopicSubtitle, so a hit differs from a section's tile by its section
 * prefix and match offsets. The functions keep no state, and toVariant hands a finished row to QML
 * as a map.
 */
#include "features/mawsuah/mawsuah_topic_rows.h"

#include "core/arabic_text/arabic_search_normalizer.h"
#include "core/numerals/numerals.h"
#include "data/study/study_sample.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QString number(qsizetype n)
{
    return formatNumerals(QString::number(n));
}

} // namespace

QVariantMap MawsuahTopicRow::toVariant() const
{
    // The offsets go in as qint64 so that the map holds the same type whatever the platform's
    // qsizetype is; -1 passes through as "no match".
    return {{u"topicId"_s, topicId},           {u"idText"_s, idText},         {u"title"_s, title},
            {u"sectionTitle"_s, sectionTitle}, {u"subtitle"_s, subtitle},     {u"matchStart"_s, qint64(matchStart)},
            {u"matchEnd"_s, qint64(matchEnd)}};
}

QVariantMap MawsuahSectionRow::toVariant() const
{
    return {{u"sectionId"_s, sectionId}, {u"idText"_s, idText}, {u"title"_s, title}, {u"countText"_s, countText}};
}

QString mawsuahTopicSubtitle(const MawsuahTopicRef& topic, const MawsuahCollection& collection, bool showSection,
                             const QString& sectionTitle)
{
    const QString headings = collection.headingWords.count(topic.headings.size());
    return showSection ? sectionTitle + u" · "_s + headings : headings;
}

MawsuahTopicRow mawsuahTopicRow(const MawsuahTopicRef& topic, const MawsuahCollection& collection, bool showSection,
                                const QString& sectionTitle)
{
    MawsuahTopicRow row;
    row.topicId = topic.id;
    row.idText = number(topic.id);
    row.title = topic.title;
    row.sectionTitle = sectionTitle;
    row.subtitle = mawsuahTopicSubtitle(topic, collection, showSection, sectionTitle);
    return row;
}

QList<MawsuahSectionRow> mawsuahSectionRows(const MawsuahIndex& index, const MawsuahCollection& collection)
{
    QList<MawsuahSectionRow> rows;
    rows.reserve(index.sections.size());
    for (const std::shared_ptr<const MawsuahSection>& section : index.sections)
        rows.append({section->id, number(section->id), section->title, collection.topicWords.count(section->topics.size())});
    return rows;
}

QString mawsuahSectionsSubtitle(const MawsuahCollection& collection, const MawsuahIndex* index)
{
    // Null means there is no index to count from, so the line falls back to the collection's own
    // publisher, or to nothing when that is empty.
    if (!index)
        return collection.publisher.isEmpty() ? QString() : studySourceName(collection.publisher.toString());
    return collection.sectionWords.count(index->sections.size()) + u" · "_s
        + collection.topicWords.count(index->topicCount()) + u" · "_s + index->publisher;
}

QString mawsuahTopicsSubtitle(const MawsuahCollection& collection, const MawsuahSection& section)
{
    return collection.title.toString() + u" · "_s + collection.topicWords.count(section.topics.size());
}

bool isMawsuahSearching(const QString& query)
{
    // Counts code points after normalising, not UTF-16 units: a single character stored as a
    // surrogate pair is one here and does not start a search.
    return normalizeArabicForQuranSearch(query).toUcs4().size() >= 2;
}

QList<MawsuahTopicRow> mawsuahSearchResults(const MawsuahIndex& index, const MawsuahCollection& collection,
                                            const QString& query)
{
    QList<MawsuahTopicRow> results;
    // The two-character rule of isMawsuahSearching is not applied here; a caller that wants it
    // asks first.
    const QString trimmed = query.trimmed();
    for (const std::shared_ptr<const MawsuahSection>& section : index.sections) {
        for (const std::shared_ptr<const MawsuahTopicRef>& topic : section->topics) {
            const std::optional<ArabicSearchMatch> match = findArabicSearchMatch(topic->title, trimmed);
            if (!match)
                continue;
            MawsuahTopicRow row = mawsuahTopicRow(*topic, collection, true, section->title);
            row.matchStart = match->start;
            row.matchEnd = match->end;
            results.append(std::move(row));
        }
    }
    return results;
}

QString mawsuahResultCount(qsizetype count)
{
    return number(count) + u" نتيجة"_s;
}

} // namespace sq
