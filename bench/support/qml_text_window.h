#pragma once

// A window made from QML text in an engine of its own, so each window compiles its files
// afresh: the shell's and the tray's benchmarks build their scenes this way.

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <cstdio>
#include <memory>

namespace sq::bench {

struct QmlTextWindow
{
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;

    // The window the text makes; false (and the component's errors printed) when it does not
    // load or its root is not a window.
    bool loadWindow(const char* qml)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray(qml), QUrl(QStringLiteral("bench.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window)
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return window != nullptr;
    }
};

} // namespace sq::bench
