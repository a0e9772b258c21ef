#pragma once

// A collection's index: its title lines and its sections in reading order, each with its
// topics and their level-1 headings. Immutable once built and shared as a pointer to const;
// its sections and topics are shared the same way.

#include "core/json/json_value.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace sq {

struct MawsuahTopicRef
{
    int id = 0;        // also the name of its article file
    int sectionId = 0; // of the section element that lists it
    QString title;
    bool untitled = false; // the title is not shown as a heading
    QStringList headings;  // titles of the article's level-1 headings, in order
};

struct MawsuahSection
{
    int id = 0;
    QString title;
    QList<std::shared_ptr<const MawsuahTopicRef>> topics;
    bool untitled = false;
};

class MawsuahIndex
{
public:
    QString title;
    QString publisher;
    QString license;
    QList<std::shared_ptr<const MawsuahSection>> sections;
    // A repeated id keeps the later one in file order; both stay in their sections' lists.
    QHash<int, std::shared_ptr<const MawsuahTopicRef>> topicsById;
    QHash<int, std::shared_ptr<const MawsuahSection>> sectionsById;

    // Distinct topic ids.
    int topicCount() const { return int(topicsById.size()); }
    // The section of the topic's record in topicsById, or null.
    std::shared_ptr<const MawsuahSection> sectionOfTopic(int topicId) const;

    // Builds the index from the decoded "_index.json"; throws MawsuahFormatError where the
    // format is broken.
    static std::shared_ptr<const MawsuahIndex> fromJson(const JsonValue& value);
};

} // namespace sq
