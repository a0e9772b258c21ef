/*
 * Holds one process-wide table of openers by tool name and looks a place's tool up in it to reopen
 * the place.
 */
#include "core/study_marks/study_place_opening.h"

#include <QtCore/QHash>

namespace sq {

namespace {

QHash<QString, StudyPlaceOpener>& openers()
{
    // Built on first use, so registering works whatever the initialisation order of other static
    // objects.
    static QHash<QString, StudyPlaceOpener> table;
    return table;
}

} // namespace

void registerStudyPlaceOpener(const QString& tool, StudyPlaceOpener opener)
{
    if (opener)
        openers().insert(tool, std::move(opener));
    else
        openers().remove(tool);
}

bool hasStudyPlaceOpener(const QString& tool)
{
    return openers().contains(tool);
}

bool openStudyPlace(const StudyPlace& place)
{
    const auto found = openers().constFind(place.tool);
    return found != openers().cend() && (*found)(place);
}

std::optional<int> studyPlaceInt(const StudyPlace& place, QAnyStringView key)
{
    const JsonValue& value = place.args.value(key);
    if (!value.isInteger())
        return std::nullopt;
    const std::optional<qint64> n = value.toInt64();
    // Checked before narrowing: 2147483648 fits qint64 but not int, and gives none instead of a
    // wrapped number.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

} // namespace sq
