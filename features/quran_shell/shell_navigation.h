#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace sq {

// How the shell's screens (and onboarding) open named routes without knowing the root
// view: start-up hands in the root navigator. Without one a request is refused with a log
// line ("navigation: "). UI thread. In QML: the singleton ShellNavigation.
class ShellNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Mode { Push, OpenAsOnly };
    using Navigator = std::function<bool(const QString& route, Mode mode)>;

    static ShellNavigation* instance();
    static ShellNavigation* create(QQmlEngine*, QJSEngine*);
    static void setNavigator(Navigator navigator);

    Q_INVOKABLE bool push(const QString& route);
    // Clears the stack and shows the route alone.
    Q_INVOKABLE bool openAsOnly(const QString& route);

signals:
    void requested(const QString& route, bool asOnly);

private:
    ShellNavigation() = default;
    bool go(const QString& route, Mode mode);
    Navigator m_navigator;
};

} // namespace sq
