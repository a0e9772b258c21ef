/*
 * Passes requests to open or close screens on to callbacks installed from outside, and tracks
 * whether the shell is the current route. Named routes go through go() to one navigator, while
 * screens and pops use the separate ScreenNavigator, so each must be set before its requests can
 * succeed. A single object serves every caller and QML engine. Its shellCurrent value is cached
 * and recomputed when kit routes change, when the root navigator reports a change, or when an
 * engine asks for the singleton.
 */
#include "features/quran_shell/shell_navigation.h"

#include "core/kit/kit_window.h"
#include "core/platform/debug_log.h"

#include <QtQml/QQmlEngine>

namespace sq {

ShellNavigation* ShellNavigation::instance()
{
    static ShellNavigation* navigation = new ShellNavigation;
    return navigation;
}

ShellNavigation::ShellNavigation()
{
    watchKitWindow();
}

void ShellNavigation::watchKitWindow()
{
    // The kit's window object goes with the application that owns it and comes back on the
    // next ask (each engine asks again): the query follows whichever one holds the routes.
    KitWindow* window = KitWindow::instance();
    // Connecting again to the same window would run the recheck twice per change. The QPointer
    // turns null when the window is destroyed, so its successor is seen as new.
    if (window == m_watched)
        return;
    m_watched = window;
    connect(window, &KitWindow::routesChanged, this, &ShellNavigation::recheckShellCurrent);
}

ShellNavigation* ShellNavigation::create(QQmlEngine*, QJSEngine*)
{
    // Without this the engine would own the singleton and delete it on its way out, though other
    // engines and C++ callers share it.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    instance()->recheckShellCurrent();
    return instance();
}

void ShellNavigation::setNavigator(Navigator navigator)
{
    instance()->m_navigator = std::move(navigator);
}

void ShellNavigation::setScreenNavigator(ScreenNavigator navigator)
{
    instance()->m_screens = std::move(navigator);
}

void ShellNavigation::setShellOnTop(std::function<bool()> onTop)
{
    instance()->m_shellOnTop = std::move(onTop);
    instance()->recheckShellCurrent();
}

void ShellNavigation::recheckShellCurrent()
{
    watchKitWindow();
    // Until a callback is set, the kit's routes alone decide.
    const bool current = KitWindow::instance()->routeCount() == 0 && (!m_shellOnTop || m_shellOnTop());
    if (current == m_shellCurrent)
        return;
    m_shellCurrent = current;
    emit shellCurrentChanged();
}

bool ShellNavigation::pushScreen(QQmlComponent* screen, const QVariantMap& properties)
{
    // The signal goes out before the checks, so listeners hear of a request even when it is then
    // refused.
    emit screenRequested(screen, properties);
    if (!screen || !m_screens.pushScreen) {
        debugLog(u"navigation: ", screen ? QStringLiteral("no navigator for a screen") : QStringLiteral("no screen to push"));
        return false;
    }
    return m_screens.pushScreen(screen, properties);
}

bool ShellNavigation::popToFirst()
{
    emit popToFirstRequested();
    if (!m_screens.popToFirst) {
        debugLog(u"navigation: ", QStringLiteral("no navigator to pop to the first route"));
        return false;
    }
    return m_screens.popToFirst();
}

bool ShellNavigation::popUntil(const QStringList& routes)
{
    // Unlike pushScreen and popToFirst, this emits no signal.
    if (!m_screens.popUntil) {
        debugLog(u"navigation: ", QStringLiteral("no navigator to pop to a route"));
        return false;
    }
    return m_screens.popUntil(routes);
}

bool ShellNavigation::push(const QString& route, const QVariantMap& arguments)
{
    return go(route, Mode::Push, arguments);
}

bool ShellNavigation::openAsOnly(const QString& route)
{
    return go(route, Mode::OpenAsOnly, {});
}

void ShellNavigation::showMushafTab()
{
    // Only announces the wish: no navigator is involved and no result comes back.
    emit mushafTabRequested();
}

bool ShellNavigation::go(const QString& route, Mode mode, const QVariantMap& arguments)
{
    emit requested(route, mode == Mode::OpenAsOnly, arguments);
    if (!m_navigator) {
        debugLog(u"navigation: ", QStringLiteral("no navigator for ") + route);
        return false;
    }
    // The navigator's own answer is returned, so false can also mean that it declined the route.
    return m_navigator(route, mode, arguments);
}

} // namespace sq
