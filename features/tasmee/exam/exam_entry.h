#pragma once

// The exam's way in (the reader menu's "الاختبار", the study tools' exam, the history's exam
// row): the exam does not run here, so every request shows the recitation notice over
// `context` and nothing else; without a context it does nothing. Never opens a screen.

class QQuickItem;

namespace sq {

void openExam(QQuickItem* context);

} // namespace sq
