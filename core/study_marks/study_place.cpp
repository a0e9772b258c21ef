/*
 * Converts a place to and from its stored JSON and copies it with another note. Optional parts are
 * left out when absent, and fromJson reads a missing one back as absent, so a place survives the
 * round trip, except that an empty note comes back as none.
 */
#include "core/study_marks/study_place.h"

namespace sq {

JsonValue StudyPlace::toJson() const
{
    JsonObject object;
    object.insert(QStringLiteral("t"), tool);
    object.insert(QStringLiteral("k"), key);
    object.insert(QStringLiteral("ti"), title);
    if (subtitle)
        object.insert(QStringLiteral("s"), *subtitle);
    if (!args.isEmpty())
        object.insert(QStringLiteral("a"), args);
    object.insert(QStringLiteral("at"), atMs);
    if (note && !note->isEmpty())
        object.insert(QStringLiteral("n"), *note);
    return JsonValue(std::move(object));
}

std::optional<StudyPlace> StudyPlace::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const auto tool = value.stringAt(u"t");
    const auto key = value.stringAt(u"k");
    const auto title = value.stringAt(u"ti");
    const auto at = value.int64At(u"at");
    // These four are required: without a tool and a key there is no id, so a partial object is
    // refused whole.
    if (!tool || !key || !title || !at)
        return std::nullopt;
    StudyPlace place;
    place.tool = *tool;
    place.key = *key;
    place.title = *title;
    place.atMs = *at;
    place.subtitle = value.stringAt(u"s");
    place.note = value.stringAt(u"n");
    if (const JsonObject* args = value.objectAt(u"a"))
        place.args = *args;
    return place;
}

StudyPlace StudyPlace::copyWith(std::optional<QString> newNote, bool clearNote) const
{
    StudyPlace copy = *this;
    // clearNote wins when a new note is passed as well.
    if (clearNote)
        copy.note.reset();
    else if (newNote)
        copy.note = std::move(newNote);
    return copy;
}

} // namespace sq
