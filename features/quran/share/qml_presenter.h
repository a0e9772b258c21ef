#pragma once

// How C++ reaches a QML presenter of this module: a small object, made once per engine, that
// imports the module (which registers its singletons) and hands calls over.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QObject;
class QQmlEngine;

namespace sq {

// `body` is the QtObject's QML after the imports; `name` names it in its URL and in the log.
// Null when it does not load.
QObject* shareQmlPresenter(QQmlEngine* engine, const QByteArray& body, const QString& name);

} // namespace sq
