#pragma once

// What the encyclopedia's sections and topics screens show, as rules a table test reaches:
// the header's subtitle, the section cards, a topic tile's subtitle, whether a query searches,
// and the search results over every topic title.

#include "features/mawsuah/data/mawsuah_index.h"
#include "features/mawsuah/mawsuah_collection.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace sq {

// One topic tile: its id badge, its title (with the match of a search, UTF-16 offsets,
// -1 for none) and its subtitle.
struct MawsuahTopicRow
{
    int topicId = 0;
    QString idText;
    QString title;
    QString sectionTitle;
    QString subtitle;
    qsizetype matchStart = -1;
    qsizetype matchEnd = -1;

    QVariantMap toVariant() const;
};

// A section card: its id badge, title and the count of its topics.
struct MawsuahSectionRow
{
    int sectionId = 0;
    QString idText;
    QString title;
    QString countText;

    QVariantMap toVariant() const;
};

// The count of the topic's headings; with the section shown, the section's title, " · " and
// that count.
QString mawsuahTopicSubtitle(const MawsuahTopicRef& topic, const MawsuahCollection& collection, bool showSection,
                             const QString& sectionTitle);
MawsuahTopicRow mawsuahTopicRow(const MawsuahTopicRef& topic, const MawsuahCollection& collection, bool showSection,
                                const QString& sectionTitle);
QList<MawsuahSectionRow> mawsuahSectionRows(const MawsuahIndex& index, const MawsuahCollection& collection);

// The sections screen's subtitle: without an index the collection's publisher (through the
// study data's source rule), else the sections' count, " · ", the topics' count, " · " and the
// index's publisher.
QString mawsuahSectionsSubtitle(const MawsuahCollection& collection, const MawsuahIndex* index);
// The topics screen's second line: the collection's title, " · " and the section's topics.
QString mawsuahTopicsSubtitle(const MawsuahCollection& collection, const MawsuahSection& section);

// A query searches once it normalises to two characters or more.
bool isMawsuahSearching(const QString& query);
// Every topic whose title holds the trimmed query, in index order, unlimited and unranked,
// each with its section shown and the match marked.
QList<MawsuahTopicRow> mawsuahSearchResults(const MawsuahIndex& index, const MawsuahCollection& collection,
                                            const QString& query);
// "N نتيجة" for every N.
QString mawsuahResultCount(qsizetype count);

} // namespace sq
