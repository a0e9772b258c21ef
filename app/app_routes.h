#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/QQmlComponent>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

namespace sq {

enum class RouteTransition { Slide, Fade, None };

// A named route of the root view: its screen (a QML type of a module) and how it comes in.
struct AppRoute
{
    QString name;
    QString module;
    QString screen;
    RouteTransition transition = RouteTransition::Slide;
    int durationMs = 350;
    // Set for a route whose name is a prefix ("/quran/reciters/"): the rest of a name that
    // starts with it is handed to the screen under this property ("reciterId").
    QString argument;
};

// The routes of the root view: "/splash" (the first), "/onboarding", "/" and
// "/quran/mushaf" (both the shell), "/quran/search", and "/quran/reciters/" followed by a
// reciter id (a voice's page, given that id). A route's screen is supplied by the
// room that provides the QML type in the route's module. Routes without their own transition
// slide in (350 ms).
class AppRoutes
{
public:
    static constexpr auto kInitial = "/splash";
    static constexpr int kDefaultDurationMs = 350;

    AppRoutes() = delete;
    static const QList<AppRoute>& all();
    // The route of a name: its own, or the prefix route it starts with (with a non-empty
    // rest holding no "/").
    static std::optional<AppRoute> find(const QString& name);
    // What a prefix route's screen is given: {argument: the rest of the name}; empty for
    // other routes.
    static QVariantMap argumentsOf(const QString& name);
};

// Told about every change of the root navigator's stack.
class RouteObserver
{
public:
    virtual ~RouteObserver() = default;
    virtual void didPush(const QString& route, const QString& previous) { Q_UNUSED(route) Q_UNUSED(previous) }
    virtual void didPop(const QString& route, const QString& previous) { Q_UNUSED(route) Q_UNUSED(previous) }
    virtual void didReplace(const QString& route, const QString& old) { Q_UNUSED(route) Q_UNUSED(old) }
    virtual void didRemove(const QString& route, const QString& previous) { Q_UNUSED(route) Q_UNUSED(previous) }
};

// The root navigator: the stack of route names, and the requests the root view's route stack
// carries out. Other screens navigate by name (AppNavigator.pushNamed("/quran/search")), or
// push a screen of their own that has no name (AppNavigator.pushScreen(component)).
// Unknown names are refused with a log line ("navigation: "). UI thread. In QML: the
// singleton AppNavigator.
class AppNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList routes READ routes NOTIFY routesChanged)
    Q_PROPERTY(QString current READ current NOTIFY routesChanged)
    Q_PROPERTY(int depth READ depth NOTIFY routesChanged)

public:
    static AppNavigator* instance();
    static AppNavigator* create(QQmlEngine*, QJSEngine*);

    QStringList routes() const { return m_routes; }
    QString current() const { return m_routes.isEmpty() ? QString() : m_routes.last(); }
    int depth() const { return int(m_routes.size()); }

    // The route's transition ("slide", "fade" or "none") and duration in ms, for the stack.
    Q_INVOKABLE QVariantMap transitionOf(const QString& route) const;
    // The properties its screen is made with (AppRoutes::argumentsOf).
    Q_INVOKABLE QVariantMap argumentsOf(const QString& route) const { return AppRoutes::argumentsOf(route); }

    // The screen component of a route for the engine of `context`: the module's type; null (and
    // a log line) when it does not load. Made once per engine and route.
    Q_INVOKABLE QQmlComponent* screenFor(const QString& route, QObject* context);

    // The arguments are set on the route's screen, over what the route's name gives it.
    Q_INVOKABLE bool pushNamed(const QString& route, const QVariantMap& arguments = {});
    // Pushes a screen that has no route of its own (a screen opening its own next screen); it
    // stands on the stack as an unnamed route, comes in with the default slide and leaves with
    // pop(). A null screen is refused.
    Q_INVOKABLE bool pushScreen(QQmlComponent* screen, const QVariantMap& properties = {});
    // Replaces the top route.
    Q_INVOKABLE bool replaceNamed(const QString& route);
    // Clears the whole stack and opens the route.
    Q_INVOKABLE bool openAsOnly(const QString& route);
    Q_INVOKABLE bool pop();
    // The route stack's own pages were popped down to `depth` without a request (a page's
    // back button pops the nearest page stack): the routes above it go, with nothing asked
    // of the stack. Deeper or equal depths change nothing.
    Q_INVOKABLE void stackPopped(int depth);
    // Pops every route above the first; false when there is none.
    Q_INVOKABLE bool popToFirst();
    // Pops until the top route is one of `routes` or only the first is left; false when
    // nothing was popped.
    Q_INVOKABLE bool popUntil(const QStringList& routes);

    // The initial route, shown by the stack when it starts.
    Q_INVOKABLE void startAt(const QString& route);

    // The only observer of the root navigator (null removes it).
    void setObserver(RouteObserver* observer);

    // For tests: an empty stack and no observer.
    void resetForTesting();

signals:
    void routesChanged();
    // What the route stack carries out.
    void pushRequested(const QString& route, const QVariantMap& arguments);
    void pushScreenRequested(QQmlComponent* screen, const QVariantMap& properties);
    void replaceRequested(const QString& route);
    void openAsOnlyRequested(const QString& route);
    void popRequested(const QString& leaving);
    void popToFirstRequested(const QString& leaving);
    // Down to `depth` routes.
    void popUntilRequested(int depth, const QString& leaving);

private:
    AppNavigator();
    bool known(const QString& route) const;

    QStringList m_routes;
    RouteObserver* m_observer = nullptr;
    QHash<QPair<QQmlEngine*, QString>, QPointer<QQmlComponent>> m_components;
};

} // namespace sq
