#pragma once

// The QML side of a sheet C++ opens: one small object per engine and name, made on first use
// from a component that imports the room (whose singletons are registered on import) and
// hands the call over to one of them. Null when the component does not load (logged).

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QObject;
class QQmlEngine;

namespace sq {

// `body` is the QtObject's text after "import QtQml\nimport Qirfa.Study\n"; `name` tells the
// presenters of one engine apart.
QObject* studyPresenterOf(QQmlEngine* engine, const QString& name, const QByteArray& body);

} // namespace sq
