/*
 * Settles on one time zone and holds it for the process. resolve races the platform's answer
 * against a timer, passes the winner to choose and delivers the result through a future. install
 * then stores the zone that current returns.
 */
#include "core/time_zone/local_time_zone.h"

#include "core/async/run_in_worker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>

#include <ctime>
#include <memory>

namespace sq {

namespace {

std::optional<QTimeZone>& installed()
{
    static std::optional<QTimeZone> zone;
    return zone;
}

} // namespace

QTimeZone LocalTimeZone::choose(const std::optional<QByteArray>& name)
{
    if (name && !name->isEmpty() && QTimeZone::isTimeZoneIdAvailable(*name)) {
        const QTimeZone zone(*name);
        if (zone.isValid())
            return zone;
    }
    const QTimeZone fallback{QByteArray(kFallbackZone)};
    if (fallback.isValid())
        return fallback;
    return QTimeZone::utc();
}

QFuture<QTimeZone> LocalTimeZone::resolve(NameRequest request, Clock& clock)
{
    if (!request) {
        request = [] { return runInWorker(QStringLiteral("time zone"), [] { return QTimeZone::systemTimeZoneId(); }); };
    }
    auto promise = std::make_shared<QPromise<QTimeZone>>();
    promise->start();
    // Shared by the copies of settle in both callbacks. The first call sets it before finishing
    // the promise, so the loser of the race returns early.
    auto settled = std::make_shared<bool>(false);
    auto settle = [promise, settled](const std::optional<QByteArray>& name) {
        if (*settled)
            return;
        *settled = true;
        promise->addResult(choose(name));
        promise->finish();
    };

    // The answer and the time-out race; whichever comes first decides. The context keeps
    // both on the UI thread.
    QObject* context = QCoreApplication::instance();
    TimerHandle timeout = clock.singleShot(kRequestTimeoutMs, context, [settle] { settle(std::nullopt); });
    QFuture<QByteArray> answer;
    try {
        answer = request();
    } catch (...) {
        // The request threw before giving a future, so no answer can follow: stop the timer and
        // settle now.
        timeout.cancel();
        settle(std::nullopt);
        return promise->future();
    }
    // Taking the QFuture itself makes the continuation run after a failure too; result() then
    // rethrows and the catch settles on the fallback.
    answer.then(context, [settle, timeout](QFuture<QByteArray> reply) mutable {
        timeout.cancel();
        try {
            settle(reply.result());
        } catch (...) {
            settle(std::nullopt);
        }
    });
    return promise->future();
}

void LocalTimeZone::install(const QTimeZone& zone)
{
    installed() = zone;
    if (zone.id() == QTimeZone::systemTimeZoneId())
        return;
#if !defined(Q_OS_WIN)
    // Local times of QDateTime follow the process's zone.
    qputenv("TZ", zone.id());
    // Makes the C library read the changed TZ.
    tzset();
#endif
}

QTimeZone LocalTimeZone::current()
{
    return installed().value_or(QTimeZone::systemTimeZone());
}

} // namespace sq
