/*
 * Holds the table of named routes and the navigator that keeps the stack of open ones. AppRoutes
 * turns a name into a row; AppNavigator uses it to refuse unknown names, build screens and
 * describe transitions. The navigator shows nothing itself: a change first updates m_routes, then
 * emits routesChanged, then a request signal for the view's stack, and last tells the observer.
 * stackPopped and startAt send no request.
 */
#include "app/app_routes.h"

#include "core/platform/debug_log.h"

#include <QtQml/QJSEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::Literals::StringLiterals;

const QList<AppRoute>& AppRoutes::all()
{
    // Built once, on the first call. An empty last field means the name must match exactly; a
    // filled one makes the name a prefix and names the property that receives the rest.
    static const QList<AppRoute> routes{
        {u"/splash"_s, u"Qirfa.App"_s, u"SplashScreen"_s, RouteTransition::Fade, 300, {}},
        {u"/onboarding"_s, u"Qirfa.Onboarding"_s, u"OnboardingScreen"_s, RouteTransition::Fade, 400, {}},
        {u"/"_s, u"Qirfa.QuranShell"_s, u"QuranShellScreen"_s, RouteTransition::Slide, kDefaultDurationMs, {}},
        {u"/quran/mushaf"_s, u"Qirfa.QuranShell"_s, u"QuranShellScreen"_s, RouteTransition::Slide, kDefaultDurationMs, {}},
        {u"/quran/search"_s, u"Qirfa.Search"_s, u"QuranSearchScreen"_s, RouteTransition::None, 0, {}},
        {u"/quran/reciters/"_s, u"Qirfa.QuranAudio"_s, u"ReciterDetailScreen"_s, RouteTransition::Slide,
         kDefaultDurationMs, u"reciterId"_s},
        {u"/quran/tafsir-voices/"_s, u"Qirfa.TafsirAudio"_s, u"TafsirVoiceDetailScreen"_s, RouteTransition::Slide,
         kDefaultDurationMs, u"voiceId"_s},
    };
    return routes;
}

std::optional<AppRoute> AppRoutes::find(const QString& name)
{
    // With "/quran/reciters/7" the prefix row matches: 17 characters against 16, and the rest,
    // "7", has no slash. "/quran/reciters/" alone fails on length, and "/quran/reciters/7/x" fails
    // on the slash.
    for (const AppRoute& route : all()) {
        if (route.argument.isEmpty() ? route.name == name
                                     : name.size() > route.name.size() && name.startsWith(route.name)
                                           && !QStringView(name).mid(route.name.size()).contains(u'/'))
            return route;
    }
    return std::nullopt;
}

QVariantMap AppRoutes::argumentsOf(const QString& name)
{
    const std::optional<AppRoute> route = find(name);
    if (!route || route->argument.isEmpty())
        return {};
    // find has already ensured a non-empty rest, so "/quran/reciters/7" gives reciterId = "7".
    return {{route->argument, name.mid(route->name.size())}};
}

AppNavigator::AppNavigator() = default;

AppNavigator* AppNavigator::instance()
{
    // Created on first use and not deleted, so it outlives the engines that refer to it.
    static AppNavigator* navigator = new AppNavigator;
    return navigator;
}

AppNavigator* AppNavigator::create(QQmlEngine*, QJSEngine*)
{
    AppNavigator* navigator = instance();
    // Without this the QML engine would own the singleton and delete it on shutdown, leaving
    // instance() with a dangling pointer.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}

QVariantMap AppNavigator::transitionOf(const QString& name) const
{
    const std::optional<AppRoute> route = AppRoutes::find(name);
    // Unknown names, and the empty name of a pushed screen, fall back to a slide of 350 ms.
    const RouteTransition transition = route ? route->transition : RouteTransition::Slide;
    const QString kind = transition == RouteTransition::Fade ? u"fade"_s
                       : transition == RouteTransition::None ? u"none"_s
                                                             : u"slide"_s;
    return {{u"kind"_s, kind}, {u"duration"_s, route ? route->durationMs : AppRoutes::kDefaultDurationMs}};
}

QQmlComponent* AppNavigator::screenFor(const QString& name, QObject* context)
{
    QQmlEngine* engine = qmlEngine(context);
    const std::optional<AppRoute> route = AppRoutes::find(name);
    if (!engine || !route)
        return nullptr;
    // Keyed by the row's name, not the requested one, so reciters 7 and 8 share a component and
    // differ only in the properties from argumentsOf.
    const auto key = qMakePair(engine, route->name);
    // The QPointer turns null when the component dies with its engine, so a stale entry is treated
    // as missing and made anew.
    if (QQmlComponent* cached = m_components.value(key))
        return cached;

    auto* component = new QQmlComponent(engine, engine);
    // For "/quran/search" the source reads: import Qirfa.Search, then QuranSearchScreen {}. The
    // URL only labels that text in error messages.
    component->setData(u"import %1\n%2 {}\n"_s.arg(route->module, route->screen).toUtf8(),
                       QUrl(u"qrc:/qirfa/routes/%1.qml"_s.arg(route->screen)));
    if (component->isError()) {
        // A screen that does not load is told, so that its room sees why, and refused.
        debugLog(u"navigation: ", route->screen + u": "_s + component->errorString().trimmed());
        // Nothing was cached, so the next request tries again.
        delete component;
        return nullptr;
    }
    m_components.insert(key, component);
    return component;
}

bool AppNavigator::known(const QString& route) const
{
    if (AppRoutes::find(route))
        return true;
    debugLog(u"navigation: ", u"no route named "_s + route);
    return false;
}

void AppNavigator::startAt(const QString& route)
{
    if (!known(route))
        return;
    // Drops whatever the list held; the observer sees a push with no previous route.
    m_routes = {route};
    emit routesChanged();
    if (m_observer)
        m_observer->didPush(route, QString());
}

bool AppNavigator::pushNamed(const QString& route, const QVariantMap& arguments)
{
    if (!known(route))
        return false;
    // Read before the append, since current() afterwards is the new route.
    const QString previous = current();
    m_routes.append(route);
    emit routesChanged();
    emit pushRequested(route, arguments);
    if (m_observer)
        m_observer->didPush(route, previous);
    return true;
}

bool AppNavigator::pushScreen(QQmlComponent* screen, const QVariantMap& properties)
{
    if (!screen) {
        debugLog(u"navigation: ", u"no screen to push"_s);
        return false;
    }
    const QString previous = current();
    // An empty name holds the screen's place, so depth() still matches the number of pages.
    m_routes.append(QString());
    emit routesChanged();
    emit pushScreenRequested(screen, properties);
    if (m_observer)
        m_observer->didPush(QString(), previous);
    return true;
}

bool AppNavigator::replaceNamed(const QString& route)
{
    if (!known(route))
        return false;
    const QString old = current();
    // On an empty stack this acts as a first push, and the observer gets an empty old name.
    if (m_routes.isEmpty())
        m_routes.append(route);
    else
        m_routes.last() = route;
    emit routesChanged();
    emit replaceRequested(route);
    if (m_observer)
        m_observer->didReplace(route, old);
    return true;
}

bool AppNavigator::openAsOnly(const QString& route)
{
    if (!known(route))
        return false;
    const QStringList old = m_routes;
    m_routes = {route};
    emit routesChanged();
    emit openAsOnlyRequested(route);
    if (m_observer) {
        const QString previous = old.isEmpty() ? QString() : old.last();
        m_observer->didPush(route, previous);
        // From [A, B] to C the observer hears didPush(C, B), didRemove(B, A), then didRemove(A,
        // empty).
        for (qsizetype i = old.size() - 1; i >= 0; --i)
            m_observer->didRemove(old[i], i > 0 ? old[i - 1] : QString());
    }
    return true;
}

bool AppNavigator::pop()
{
    // The first route cannot be popped.
    if (m_routes.size() <= 1)
        return false;
    const QString route = m_routes.takeLast();
    emit routesChanged();
    emit popRequested(route);
    if (m_observer)
        m_observer->didPop(route, current());
    return true;
}

void AppNavigator::stackPopped(int depth)
{
    if (depth < 1 || depth >= m_routes.size())
        return;
    // The pages have already gone, so a popRequested here would pop one too many. From three
    // routes to depth 1, the observer hears two pops, top first, and routesChanged comes once at
    // the end.
    while (m_routes.size() > depth) {
        const QString route = m_routes.takeLast();
        if (m_observer)
            m_observer->didPop(route, current());
    }
    emit routesChanged();
}

bool AppNavigator::popToFirst()
{
    if (m_routes.size() <= 1)
        return false;
    // Copied before the cut, because the signal and the observer still need the names that leave.
    const QStringList above = m_routes.mid(1);
    m_routes = {m_routes.first()};
    emit routesChanged();
    emit popToFirstRequested(above.last());
    if (m_observer) {
        for (qsizetype i = above.size() - 1; i >= 0; --i)
            m_observer->didPop(above[i], i > 0 ? above[i - 1] : m_routes.first());
    }
    return true;
}

bool AppNavigator::popUntil(const QStringList& routes)
{
    // Counts the routes to keep, from the top down. For ["/", "/quran/search",
    // "/quran/reciters/7"] and target "/quran/search" it goes from 3 to 2, so one route leaves.
    // Names are compared whole, so a prefix alone does not match.
    qsizetype keep = m_routes.size();
    while (keep > 1 && !routes.contains(m_routes.at(keep - 1)))
        --keep;
    if (keep >= m_routes.size())
        return false;
    const QStringList above = m_routes.mid(keep);
    m_routes.resize(keep);
    emit routesChanged();
    emit popUntilRequested(int(keep), above.last());
    if (m_observer) {
        for (qsizetype i = above.size() - 1; i >= 0; --i)
            m_observer->didPop(above[i], i > 0 ? above[i - 1] : m_routes.last());
    }
    return true;
}

void AppNavigator::setObserver(RouteObserver* observer)
{
    // Not owned: the caller must set null before destroying the observer.
    m_observer = observer;
}

void AppNavigator::resetForTesting()
{
    // Cached components are kept, and the view's stack is not asked to change.
    m_routes.clear();
    m_observer = nullptr;
    emit routesChanged();
}

} // namespace sq
