/*
 * Bridges the service registry to QML: find turns a null result or an exception into one
 * JavaScript error, and isRegistered asks without that error path.
 */
#include "core/registry/services.h"

#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

namespace sq {

Services::Services(ServiceRegistry& registry, QObject* parent)
    : QObject(parent)
    , m_registry(registry)
{
}

Services* Services::create(QQmlEngine*, QJSEngine*)
{
    return new Services(ServiceRegistry::global());
}

QObject* Services::find(const QString& typeName)
{
    QString failure;
    QObject* service = nullptr;
    // The lookup may run a lazy factory that throws, and a C++ exception must not travel through
    // the QML engine.
    try {
        service = m_registry.findObject(typeName);
        if (!service)
            failure = QStringLiteral("service not registered: %1").arg(typeName);
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        // No engine is known for an object QML has not seen.
        if (QJSEngine* engine = qjsEngine(this))
            engine->throwError(failure);
        return nullptr;
    }
    // An object without a parent handed to QML would otherwise become QML's to collect.
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

bool Services::isRegistered(const QString& typeName) const
{
    return m_registry.isRegisteredName(typeName);
}

} // namespace sq
