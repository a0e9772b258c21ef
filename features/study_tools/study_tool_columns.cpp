/*
 * Splits the tool groups, by index, into one column or, from the width limit up, two, giving each
 * group in turn to the lighter column.
 */
#include "features/study_tools/study_tool_columns.h"

namespace sq {

QList<QList<int>> studyToolColumns(double width, const QList<StudyToolGroup>& groups)
{
    if (width < kStudyToolTwoColumnWidth) {
        QList<int> all;
        for (int i = 0; i < groups.size(); ++i)
            all.append(i);
        return {all};
    }
    QList<QList<int>> columns(2);
    qsizetype weights[2] = {0, 0};
    for (int i = 0; i < groups.size(); ++i) {
        // A tie goes to the first column.
        const int column = weights[1] < weights[0] ? 1 : 0;
        columns[column].append(i);
        weights[column] += groups[i].ids.size() + 2;
    }
    return columns;
}

} // namespace sq
