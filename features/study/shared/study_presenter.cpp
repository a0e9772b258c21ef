/*
 * Makes small QML objects from text and keeps one for each pair of engine and name. While that
 * object lives, later calls get it back and their `body` is not looked at.
 */
#include "features/study/shared/study_presenter.h"

#include "core/platform/debug_log.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include <utility>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QObject* studyPresenterOf(QQmlEngine* engine, const QString& name, const QByteArray& body)
{
    // The guarded pointer clears itself when the object dies with its engine, so a later call
    // makes a new one. A failed creation also leaves it null and is tried again.
    static QHash<std::pair<QQmlEngine*, QString>, QPointer<QObject>> made;
    QPointer<QObject>& presenter = made[{engine, name}];
    if (presenter)
        return presenter;
    QQmlComponent component(engine);
    component.setData("import QtQml\nimport Qirfa.Study\n" + body,
                      QUrl(u"qrc:/qt/qml/Qirfa/Study/"_s + name + u"_presenter.qml"_s));
    presenter = component.create();
    if (!presenter) {
        debugLog(u"[StudyPresenter] "_s, name + u": the presenter is not loaded: "_s + component.errorString());
        return nullptr;
    }
    // As the engine's child the object is deleted with it; C++ ownership keeps the JavaScript
    // garbage collector from deleting it earlier.
    presenter->setParent(engine);
    QJSEngine::setObjectOwnership(presenter, QJSEngine::CppOwnership);
    return presenter;
}

} // namespace sq
