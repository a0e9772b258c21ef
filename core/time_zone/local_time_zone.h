#pragma once

#include "core/async/clock.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QTimeZone>

#include <functional>
#include <optional>

namespace sq {

// The application's local time zone, chosen once at start-up: the zone the platform names,
// asked with a 5-second time-out; "Africa/Tripoli" when the request fails, times out or names
// an unknown zone; UTC when that zone is missing too. Dates of reminders and prayer times
// are taken in it.
class LocalTimeZone
{
public:
    static constexpr int kRequestTimeoutMs = 5000;
    static constexpr auto kFallbackZone = "Africa/Tripoli";

    // Asks for the platform's zone name (may fail); by default the system's, in a worker.
    using NameRequest = std::function<QFuture<QByteArray>()>;

    LocalTimeZone() = delete;

    // The zone for a name the platform gave, or for none.
    static QTimeZone choose(const std::optional<QByteArray>& name);

    // Asks, waits at most 5 s on the clock and chooses; never fails. UI thread.
    static QFuture<QTimeZone> resolve(NameRequest request = {}, Clock& clock = Clock::system());

    // Makes the zone the application's local zone (and, when it is not the system's, the
    // process's, so local times follow it).
    static void install(const QTimeZone& zone);

    // The installed zone; the system's before start-up has installed one.
    static QTimeZone current();
};

} // namespace sq
