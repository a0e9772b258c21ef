#pragma once

#include <QtCore/QFuture>

namespace sq {

// Feeds the home-screen widgets: the daily ayah, the last page read, the reading statistics
// and the display preferences. The desktop has none (kHasHomeScreenWidgets is false), so
// every operation completes at once without effect; callers call them where they would
// elsewhere (start-up, resume, page settling, the reading plans, the numerals setting).
class WidgetService
{
public:
    WidgetService() = delete;

    static QFuture<void> initialize();
    static QFuture<void> updateDailyAyah();
    static QFuture<void> updateLastRead();
    static QFuture<void> syncReadingStats();
    static QFuture<void> pushDisplayPrefs();

    // How often each operation has been called, for tests of the callers.
    enum class Call { Initialize, UpdateDailyAyah, UpdateLastRead, SyncReadingStats, PushDisplayPrefs, Count };
    static int callCount(Call call);
    static void resetCallCountsForTesting();
};

} // namespace sq
