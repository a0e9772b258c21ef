#pragma once

// The application's update notice: the one engine of the run over the sync service (its
// origin a setting), the installed version, the installation id of the "support" folder, the
// push token and update pushes of SupportPush (silent here), the regained connections and the
// application's return to the front; its sheet over the home in the application's chrome,
// its store address (the maker's web host + "/get/quran") handed to the system's browser
// (only an https, market, itms-apps, macappstore or ms-windows-store address), and «تعذّر فتح
// المتجر» when none opens. Under test it never starts by itself. UI thread.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>

class QQuickItem;

namespace sq {

class UpdateNotice;

class AppUpdateNotice
{
public:
    AppUpdateNotice() = delete;

    static inline const QString kStoreFailed = QStringLiteral("تعذّر فتح المتجر");

    // The maker's web host; the store address is it + "/get/quran".
    static void setWebBase(const QUrl& base);
    static QUrl storeUrl();
    // The sync service's origin ("/sync" is added).
    static void setServiceOrigin(const QUrl& origin);
    static UpdateNotice& notice();
    static void start(QQuickItem* home);
    // The start itself, also under test.
    static void begin(QQuickItem* home);
    static void prefetch();
    // Hands an address of one of the five schemes to the system's handler.
    static QFuture<bool> openAddress(const QUrl& url);
    // Tests: what opens an address instead of the system's handler.
    static void setOpenerForTesting(std::function<bool(const QUrl&)> opener);
    static void resetForTesting();
};

} // namespace sq
