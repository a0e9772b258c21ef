/*
 * Moves the instant into the local time zone before taking its date, then pads with zeros, as in
 * "2024-03-05".
 */
#include "core/platform/local_day.h"

#include <QtCore/QDateTime>

namespace sq {

QString localDayText(qint64 epochMs)
{
    const QDate date = QDateTime::fromMSecsSinceEpoch(epochMs).toLocalTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace sq
