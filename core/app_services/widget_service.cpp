/*
 * Counts the calls to the widget operations and returns finished futures, with no other effect.
 * Each public operation passes its own Call value to noEffect, which raises that entry of one
 * process-wide array; callCount reads the array and resetCallCountsForTesting clears it.
 */
#include "core/app_services/widget_service.h"

#include "core/platform/platform_flags.h"

#include <QtCore/QPromise>

#include <array>

namespace sq {

namespace {

// Count is the last enumerator, so its value is the number of operations and sizes the array. A
// new operation must go before it, and Count itself is no valid index.
std::array<int, size_t(WidgetService::Call::Count)>& counts()
{
    static std::array<int, size_t(WidgetService::Call::Count)> c{};
    return c;
}

QFuture<void> noEffect(WidgetService::Call call)
{
    static_assert(!kHasHomeScreenWidgets, "a platform with home-screen widgets updates them here");
    ++counts()[size_t(call)];
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

QFuture<void> WidgetService::initialize()
{
    return noEffect(Call::Initialize);
}

QFuture<void> WidgetService::updateDailyAyah()
{
    return noEffect(Call::UpdateDailyAyah);
}

QFuture<void> WidgetService::updateLastRead()
{
    return noEffect(Call::UpdateLastRead);
}

QFuture<void> WidgetService::syncReadingStats()
{
    return noEffect(Call::SyncReadingStats);
}

QFuture<void> WidgetService::pushDisplayPrefs()
{
    return noEffect(Call::PushDisplayPrefs);
}

QFuture<void> WidgetService::updatePrayerTimes(const QHash<QString, QString>&, const QString&)
{
    return noEffect(Call::UpdatePrayerTimes);
}

int WidgetService::callCount(Call call)
{
    return counts()[size_t(call)];
}

void WidgetService::resetCallCountsForTesting()
{
    counts().fill(0);
}

} // namespace sq
