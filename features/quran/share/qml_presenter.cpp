/*
 * Builds small QML objects from source text and keeps one for each engine and name, so a later
 * call with another `body` still gets the first object.
 */
#include "features/quran/share/qml_presenter.h"

#include "core/platform/debug_log.h"

#include <QtCore/QHash>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace sq {

QObject* shareQmlPresenter(QQmlEngine* engine, const QByteArray& body, const QString& name)
{
    static QHash<QPair<QQmlEngine*, QString>, QPointer<QObject>> made;
    // The entry turns null when its presenter is destroyed, and stays null after a failed load;
    // either way the next call builds it again.
    QPointer<QObject>& presenter = made[{engine, name}];
    if (presenter)
        return presenter;
    QQmlComponent component(engine);
    component.setData("import QtQml\nimport Qirfa.Quran.Share\n" + body,
                      QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Share/") + name + QStringLiteral(".qml")));
    presenter = component.create();
    if (!presenter) {
        debugLog(QStringLiteral("[Share] "), name + QStringLiteral(" is not loaded: ") + component.errorString());
        return nullptr;
    }
    // The engine deletes the presenter; the garbage collector must not.
    presenter->setParent(engine);
    QJSEngine::setObjectOwnership(presenter, QJSEngine::CppOwnership);
    return presenter;
}

} // namespace sq
