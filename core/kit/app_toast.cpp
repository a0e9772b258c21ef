/*
 * Shows short messages over the window of a given item, from one object shared by C++ and QML. The
 * QML form of show() turns a JavaScript options object into a ToastRequest and passes it to the
 * C++ form, which queues it, creates a view for the resulting entry and puts that view on the
 * window's layer. The view then lives until its entry is removed or destroyed.
 */
#include "core/kit/app_toast.h"

#include "core/kit/kit_window.h"
#include "core/platform/debug_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace sq {

AppToast::AppToast()
{
    connect(&m_queue, &ToastQueue::inserted, this, &AppToast::currentChanged);
    connect(&m_queue, &ToastQueue::entryRemoved, this, &AppToast::currentChanged);
}

AppToast* AppToast::instance()
{
    static QPointer<AppToast> shared;
    // The QPointer turns null when the application deletes its child, so a later call makes a new
    // object. A call made before the application exists leaves the object without a parent, and
    // the first call after that adopts it.
    if (!shared)
        shared = new AppToast();
    if (!shared->parent() && QCoreApplication::instance())
        shared->setParent(QCoreApplication::instance());
    return shared;
}

AppToast* AppToast::create(QQmlEngine*, QJSEngine*)
{
    AppToast* toast = instance();
    // Without this the QML engine could take the shared object for its own and delete it while C++
    // still uses it.
    QQmlEngine::setObjectOwnership(toast, QQmlEngine::CppOwnership);
    return toast;
}

void AppToast::setBottomLift(double lift)
{
    if (lift == m_bottomLift)
        return;
    m_bottomLift = lift;
    emit bottomLiftChanged();
}

void AppToast::show(QQuickItem* context, const QString& message, const QJSValue& options)
{
    ToastRequest request;
    request.message = message;
    // Without an options object, the defaults of ToastRequest stand.
    if (options.isObject()) {
        if (options.hasProperty(QStringLiteral("icon")))
            request.icon = options.property(QStringLiteral("icon")).toInt();
        request.iconRegular = options.property(QStringLiteral("iconRegular")).toBool();
        if (options.hasProperty(QStringLiteral("duration")))
            request.durationMs = options.property(QStringLiteral("duration")).toInt();
        request.actionLabel = options.property(QStringLiteral("actionLabel")).toString();
        // An absent property turns into the word "undefined" as a string, which would otherwise
        // show up as a label.
        if (options.property(QStringLiteral("actionLabel")).isUndefined())
            request.actionLabel.clear();
        const QJSValue action = options.property(QStringLiteral("onAction"));
        if (action.isCallable()) {
            request.onAction = [action]() mutable {
                // A JavaScript exception comes back as an error value, not as a C++ throw, so it
                // has to be looked for here.
                const QJSValue result = action.call();
                if (result.isError())
                    debugLog(QStringLiteral("[AppToast] "), QStringLiteral("action failed: ") + result.toString());
            };
        }
        if (options.hasProperty(QStringLiteral("maxLines"))) {
            const QJSValue lines = options.property(QStringLiteral("maxLines"));
            // Null, zero and negative numbers all set no limit: 3 gives 3, and 0 gives an empty
            // optional. Leaving the option out keeps the default.
            request.maxLines = lines.isNull() || lines.isUndefined() || lines.toInt() <= 0
                                   ? std::nullopt
                                   : std::optional<int>(lines.toInt());
        }
        request.dismissOnTouch = options.property(QStringLiteral("dismissOnTouch")).toBool();
    }
    show(context, std::move(request));
}

void AppToast::show(QQuickItem* context, ToastRequest request)
{
    QQuickItem* layer = KitWindow::layer(context);
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    // This comes before the queue, so a request without a layer or engine leaves no entry behind.
    if (!layer || !engine)
        return;
    ToastEntry* entry = m_queue.show(std::move(request));

    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Kit/qml/AppToastView.qml")));
    QObject* object = component.createWithInitialProperties({{QStringLiteral("entry"), QVariant::fromValue(entry)}},
                                                            engine->rootContext());
    auto* view = qobject_cast<QQuickItem*>(object);
    if (!view) {
        debugLog(QStringLiteral("[AppToast] "), QStringLiteral("cannot make the toast view: ") + component.errorString());
        delete object;
        return;
    }
    view->setParentItem(layer);
    // setParentItem() sets the visual parent only, not an owner, so the view stays in C++ hands
    // and the connections below delete it.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    QPointer<QQuickItem> guard(view);
    connect(entry, &ToastEntry::removed, view, [guard] {
        if (guard)
            guard->deleteLater();
    });
    // This covers an entry destroyed without the removed signal. If both come, the second
    // deleteLater() does no harm.
    connect(entry, &QObject::destroyed, view, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

} // namespace sq
