#pragma once

// How the hub lays the tool groups out: one column below 640, else two balanced columns. Pure.

#include "core/study_marks/study_tools.h"

#include <QtCore/QList>

namespace sq {

inline constexpr double kStudyToolTwoColumnWidth = 640;

// The groups' indices per column, the reading start's column first. At 640 and wider each
// group in order goes to the lighter column (the first on a tie), whose weight grows by the
// group's tools + 2; narrower, one column of every group.
QList<QList<int>> studyToolColumns(double width, const QList<StudyToolGroup>& groups = studyToolGroups());

} // namespace sq
