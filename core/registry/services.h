#pragma once

#include "core/registry/service_registry.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The registry as QML sees it: `import Qirfa.Registry`, then
// `Services.find("QuranController")` gives the registered controller (created on first use),
// found by its class name with or without the namespace. A type that is not registered
// throws a JavaScript error "service not registered: <name>". The objects stay the
// registry's: QML never takes them over.
class Services : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Services(ServiceRegistry& registry, QObject* parent = nullptr);
    static Services* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE QObject* find(const QString& typeName);
    Q_INVOKABLE bool isRegistered(const QString& typeName) const;

private:
    ServiceRegistry& m_registry;
};

} // namespace sq
