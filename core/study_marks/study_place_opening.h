#pragma once

// Reopening a study place: a table from a tool's name to the opener of its places, which the
// rooms that own the tools' screens fill at start-up. An opener answers whether it opened the
// place (false when an argument it needs is missing or its target is gone).

#include "core/study_marks/study_place.h"

#include <functional>

namespace sq {

using StudyPlaceOpener = std::function<bool(const StudyPlace& place)>;

// Replaces the tool's opener; an empty one removes it.
void registerStudyPlaceOpener(const QString& tool, StudyPlaceOpener opener);
bool hasStudyPlaceOpener(const QString& tool);
// The tool's opener's answer; false for a tool without one.
bool openStudyPlace(const StudyPlace& place);
// The place's argument as a whole number; none when missing or of another type.
std::optional<int> studyPlaceInt(const StudyPlace& place, QAnyStringView key);

} // namespace sq
