#pragma once

// The application's broadcast notice: the one engine of the run over the sync service, the
// broadcast pushes of SupportPush (silent here), the regained connections and the return to
// the front; its sheet over the home, an address button handed to the system's browser, and
// the routes a button may name: "support" (the support chat), "whats_new" (the release notes'
// archive), "quran_search" (the search screen). Under test it never starts by itself. UI
// thread.

#include <QtCore/QFuture>
#include <QtCore/QString>

class QObject;
class QQuickItem;

namespace sq {

class BroadcastNotice;

class AppBroadcastNotice
{
public:
    AppBroadcastNotice() = delete;

    static BroadcastNotice& notice();
    static void start(QQuickItem* home);
    // The start itself, also under test.
    static void begin(QQuickItem* home);
    static void prefetch();
    // True when the route names a screen and it was opened; any other route does nothing.
    static QFuture<bool> openRoute(QObject* context, const QString& route);
    static void resetForTesting();
};

} // namespace sq
