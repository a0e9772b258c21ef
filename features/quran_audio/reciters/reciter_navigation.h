#pragma once

// Opening a voice's page: the voice is selected first (switching the playing voice only when
// it was not the selected one already), then its page is pushed under "/quran/reciters/" and
// its id. A voice that cannot be selected (not offered) is told with a toast and nothing is
// pushed. Start-up hands in the root navigator's push by name; without one the caller's own
// page stack shows the page. UI thread; in QML the singleton ReciterNavigation.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace sq {

class ReciterDownloadsPort;

inline constexpr char16_t kReciterRoutePrefix[] = u"/quran/reciters/";

class ReciterNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using RoutePusher = std::function<bool(const QString& route)>;

    static ReciterNavigation* instance();
    static ReciterNavigation* create(QQmlEngine*, QJSEngine*);
    static void setRoutePusher(RoutePusher pusher);

    Q_INVOKABLE static QString routeOf(const QString& reciterId);

    // Selects, then pushes. Completes true once the page was pushed; false (after the toast)
    // when the voice could not be selected or no navigator took the route.
    static QFuture<bool> open(ReciterDownloadsPort& downloads, const QString& reciterId,
                              std::function<void(const QString& text)> toast);
    // The registry's controller, the toast over `context`.
    Q_INVOKABLE void open(const QString& reciterId, QQuickItem* context);
    // The selected voice's page (the listening set-up sheet's manage-downloads row);
    // nothing without a download controller or a selected voice.
    Q_INVOKABLE void openSelected(QQuickItem* context);

signals:
    // No navigator took the route: the caller shows the page itself.
    void pushRequested(const QString& reciterId);

private:
    ReciterNavigation() = default;
    RoutePusher m_pusher;
    ReciterDownloadsPort* m_registry = nullptr;
};

} // namespace sq
