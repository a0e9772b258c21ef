#pragma once

// The exam's way in (the reader menu's "الاختبار", the study tools' exam, the history's exam
// row): the exam does not run here, so every request shows the recitation notice over
// `context` and nothing else; without a context it does nothing. Never opens a screen.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

void openExam(QQuickItem* context);

// The same from QML (the history's exam row): TasmeeEntries.openExam(item).
class TasmeeEntries : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static void openExam(QQuickItem* context) { sq::openExam(context); }
};

} // namespace sq
