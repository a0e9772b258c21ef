/*
 * Builds the index tree and its two lookup tables in a single pass over the sections. Each section
 * is filled with its topics first, then listed and entered in the tables, so that lists and tables
 * share the same objects. Absent lists count as empty, but an element of the wrong type makes the
 * whole index fail.
 */
#include "features/mawsuah/data/mawsuah_index.h"

#include "features/mawsuah/data/internal/mawsuah_json_rules.h"
#include "features/mawsuah/data/mawsuah_format_error.h"

namespace sq {

namespace rules = mawsuah_rules;

namespace {

QStringList headingsOf(const JsonObject& topic)
{
    QStringList headings;
    const JsonArray* list = rules::optionalArray(topic, u"headings");
    if (!list)
        return headings;
    headings.reserve(list->size());
    for (const JsonValue& heading : *list) {
        // A null heading is refused rather than skipped, since skipping one would shift the
        // positions of those after it.
        if (!heading.isString())
            throw MawsuahFormatError(QStringLiteral("\"headings\": expected strings, got ") + JsonValue::typeName(heading.type()));
        headings.append(*heading.toString());
    }
    return headings;
}

// The section id comes from the enclosing element, not from the topic's own JSON.
std::shared_ptr<const MawsuahTopicRef> topicOf(const JsonObject& object, int sectionId)
{
    auto topic = std::make_shared<MawsuahTopicRef>();
    topic->id = rules::requiredNumber(object, u"id");
    topic->sectionId = sectionId;
    topic->title = rules::text(object, u"title_ar");
    topic->headings = headingsOf(object);
    // Checked but not kept: null or missing is fine, any other value that is no 32-bit number
    // throws.
    rules::optionalNumber(object, u"bytes");
    topic->untitled = rules::flag(object, u"untitled");
    return topic;
}

} // namespace

std::shared_ptr<const MawsuahSection> MawsuahIndex::sectionOfTopic(int topicId) const
{
    // Goes through the topic's record, so for a topic 7 listed in section 1 and again in section 2
    // the answer is section 2, whose record replaced the first.
    const std::shared_ptr<const MawsuahTopicRef> topic = topicsById.value(topicId);
    return topic ? sectionsById.value(topic->sectionId) : nullptr;
}

std::shared_ptr<const MawsuahIndex> MawsuahIndex::fromJson(const JsonValue& value)
{
    const JsonObject& object = rules::topLevel(value);
    auto index = std::make_shared<MawsuahIndex>();
    index->title = rules::text(object, u"title_ar");
    // Also read for its type check alone.
    rules::optionalText(object, u"short_title_ar");
    index->publisher = rules::text(object, u"publisher_ar");
    index->license = rules::text(object, u"license_ar");
    const JsonArray* sections = rules::optionalArray(object, u"sections");
    // An index without sections is valid and keeps the title lines read above.
    if (!sections)
        return index;
    index->sections.reserve(sections->size());
    for (const JsonValue& element : *sections) {
        const JsonObject& sectionObject = rules::element(element, u"sections");
        auto section = std::make_shared<MawsuahSection>();
        section->id = rules::requiredNumber(sectionObject, u"id");
        section->title = rules::text(sectionObject, u"title_ar");
        section->untitled = rules::flag(sectionObject, u"untitled");
        if (const JsonArray* topics = rules::optionalArray(sectionObject, u"topics")) {
            section->topics.reserve(topics->size());
            for (const JsonValue& topic : *topics)
                section->topics.append(topicOf(rules::element(topic, u"topics"), section->id));
        }
        // From here the section is shared as const, so its topics must be complete by now.
        index->sections.append(section);
        index->sectionsById.insert(section->id, section);
        // insert() overwrites, which is what lets the later of two equal ids win. as_const keeps
        // the loop from detaching the list.
        for (const std::shared_ptr<const MawsuahTopicRef>& topic : std::as_const(section->topics))
            index->topicsById.insert(topic->id, topic);
    }
    return index;
}

} // namespace sq
