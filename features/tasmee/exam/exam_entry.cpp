/*
 * Answers each exam request with the recitation notice, starting no exam.
 */
#include "features/tasmee/exam/exam_entry.h"

#include "features/tasmee/sitting/tasmee_unavailable.h"

namespace sq {

void openExam(QQuickItem* context)
{
    showTasmeeUnavailable(context);
}

} // namespace sq
