#pragma once

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QString>

namespace sq {

// Feeds the home-screen widgets: the daily ayah, the last page read, the reading statistics,
// the display preferences and today's prayer times. The desktop has none
// (kHasHomeScreenWidgets is false), so every operation completes at once without effect;
// callers call them where they would elsewhere (start-up, resume, page settling, the reading
// plans, the numerals setting, the prayer times).
class WidgetService
{
public:
    WidgetService() = delete;

    static QFuture<void> initialize();
    static QFuture<void> updateDailyAyah();
    static QFuture<void> updateLastRead();
    static QFuture<void> syncReadingStats();
    static QFuture<void> pushDisplayPrefs();
    // Today's six times ("fajr" … "isha" to "HH:mm") and the place's name.
    static QFuture<void> updatePrayerTimes(const QHash<QString, QString>& times, const QString& cityName);

    // How often each operation has been called, for tests of the callers.
    enum class Call { Initialize, UpdateDailyAyah, UpdateLastRead, SyncReadingStats, PushDisplayPrefs, UpdatePrayerTimes, Count };
    static int callCount(Call call);
    static void resetCallCountsForTesting();
};

} // namespace sq
