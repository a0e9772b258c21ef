/*
 * Gives QML the source line, built by studySourceLine from a fixed caption, and the counted-places
 * wording of the shared rules.
 */
#include "features/study/tanzil/tanzil_views.h"

#include "data/study/study_sample.h"
#include "features/study/tanzil/tanzil_rules.h"

namespace sq {

QString TanzilViews::sourceLine() const
{
    return studySourceLine(QStringLiteral("التنزيلات المتوارثة عن مشايخ ليبيا في تحفيظ القرآن"));
}

QString TanzilViews::placesText(int n) const
{
    return tanzilPlacesText(n);
}

} // namespace sq
