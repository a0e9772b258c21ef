#pragma once

// The geometry of the study readers' lists, apart from any view: which keyed item counts as
// the one at the top (the reader's place), where a list jumps to build the neighbourhood of
// an item it has not built yet, and where it stops to show one it has.

#include <QtCore/QList>

#include <optional>

namespace sq {

// An item's box in scene coordinates; `laidOut` false for an item not built or not shown.
struct StudyItemBox
{
    bool laidOut = false;
    double top = 0;
    double height = 0;
};

// Among the boxes whose bottom lies more than 12 below `viewportTop + inset`, the one with
// the smallest top (the earlier on a tie); none when no box qualifies.
std::optional<qsizetype> topmostStudyBox(double viewportTop, const QList<StudyItemBox>& boxes, double inset = 0);

// The scroll offset of item `index` of `count` when only the list's extent is known:
// max × index / count within 0 … max.
double studyJumpOffset(double maxExtent, int count, int index);

// The content position that brings an item's top 4 % down a viewport of `viewportHeight`,
// within `minY` … `maxY`.
double studyRevealPosition(double itemTop, double viewportHeight, double minY, double maxY);

} // namespace sq
