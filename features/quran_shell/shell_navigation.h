#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

namespace sq {

class KitWindow;

// How the shell's screens (and onboarding) open named routes and screens of their own without
// knowing the root view: start-up hands in the root navigator. Without one a request is
// refused with a log line ("navigation: "). Also the app's route query: whether the shell's
// route is the current one. UI thread. In QML: the singleton ShellNavigation.
class ShellNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The shell's route is current: no kit route (a sheet, an alert) is open and, once start-up
    // has said how to ask, no route of the root navigator stands over the shell.
    Q_PROPERTY(bool shellCurrent READ shellCurrent NOTIFY shellCurrentChanged)

public:
    enum class Mode { Push, OpenAsOnly };
    // The route's arguments go to its screen as properties.
    using Navigator = std::function<bool(const QString& route, Mode mode, const QVariantMap& arguments)>;
    // Pushes a screen without a route name; pops every route above the first; pops until
    // the top route is one of the names or only the first is left.
    struct ScreenNavigator
    {
        std::function<bool(QQmlComponent* screen, const QVariantMap& properties)> pushScreen;
        std::function<bool()> popToFirst;
        std::function<bool(const QStringList& routes)> popUntil = {};
    };

    static ShellNavigation* instance();
    static ShellNavigation* create(QQmlEngine*, QJSEngine*);
    static void setNavigator(Navigator navigator);
    static void setScreenNavigator(ScreenNavigator navigator);
    // Whether the shell's route is on top of the root navigator (none: it is); start-up calls
    // rootRoutesChanged() whenever the navigator's stack changes.
    static void setShellOnTop(std::function<bool()> onTop);

    bool shellCurrent() const { return m_shellCurrent; }
    void rootRoutesChanged() { recheckShellCurrent(); }

    // The arguments ({"returnToReader": true}) are set on the route's screen.
    Q_INVOKABLE bool push(const QString& route, const QVariantMap& arguments = {});
    // Clears the stack and shows the route alone.
    Q_INVOKABLE bool openAsOnly(const QString& route);
    // A screen that has no route of its own (a screen opening its next one).
    Q_INVOKABLE bool pushScreen(QQmlComponent* screen, const QVariantMap& properties = {});
    // Back to the first route (the shell), closing everything above it.
    Q_INVOKABLE bool popToFirst();
    // Back until the top route is one of `routes` ("/quran/mushaf", "/"), else to the first.
    Q_INVOKABLE bool popUntil(const QStringList& routes);
    // The shell shows its mushaf tab (a search hit handed the user over to the reader).
    Q_INVOKABLE void showMushafTab();

signals:
    void requested(const QString& route, bool asOnly, const QVariantMap& arguments);
    void screenRequested(QQmlComponent* screen, const QVariantMap& properties);
    void popToFirstRequested();
    void mushafTabRequested();
    void shellCurrentChanged();

private:
    ShellNavigation();
    bool go(const QString& route, Mode mode, const QVariantMap& arguments);
    void recheckShellCurrent();
    void watchKitWindow();
    Navigator m_navigator;
    ScreenNavigator m_screens;
    std::function<bool()> m_shellOnTop;
    bool m_shellCurrent = true;
    QPointer<KitWindow> m_watched;
};

} // namespace sq
