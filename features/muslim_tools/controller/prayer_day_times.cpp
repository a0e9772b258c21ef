/*
 * Builds a day's times either by calculation or from a row of a table, then picks the next prayer
 * and formats times for display and for the widget. Both sources yield the same map from name to
 * moment, so the later steps need not know where it came from. Sunrise is kept in the map as a
 * time of the day but skipped when a next prayer is chosen.
 */
#include "features/muslim_tools/controller/prayer_day_times.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

SalatName salatOf(PrayerEvent event)
{
    switch (event) {
    case PrayerEvent::Fajr: return SalatName::Fajr;
    case PrayerEvent::Sunrise: return SalatName::Shurouq;
    case PrayerEvent::Dhuhr: return SalatName::Dhuhr;
    case PrayerEvent::Asr: return SalatName::Asr;
    case PrayerEvent::Maghrib: return SalatName::Maghrib;
    case PrayerEvent::Isha: break;
    }
    return SalatName::Isha;
}

// Accepts exactly an hour and a minute with outer spaces allowed: "5:07" passes, while "24:00",
// "05:12:00" and an empty text give no time.
std::optional<QTime> clockText(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = parts.at(0).toInt(&hoursOk);
    const int minutes = parts.at(1).toInt(&minutesOk);
    if (!hoursOk || !minutesOk || hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    return QTime(hours, minutes);
}

} // namespace

PrayerDayTimes calculatedDayTimes(double latitude, double longitude, QDate day, const PrayerParameters& parameters,
                                  const QTimeZone& zone)
{
    const CalculatedPrayerTimes calculated = calculatePrayerTimes(latitude, longitude, day, parameters, zone);
    PrayerDayTimes times;
    for (int i = 0; i < kPrayerEventCount; ++i) {
        const PrayerEvent event = PrayerEvent(i);
        // An event without a calculated time is left out of the map, so readers must check for a
        // name before using it.
        if (calculated[event])
            times.insert(salatOf(event), *calculated[event]);
    }
    return times;
}

std::optional<PrayerDayTimes> tableDayTimes(const QHash<QString, QString>& row, QDate day, const QTimeZone& zone)
{
    PrayerDayTimes times;
    for (const SalatName name : {SalatName::Fajr, SalatName::Shurouq, SalatName::Dhuhr, SalatName::Asr,
                                 SalatName::Maghrib, SalatName::Isha}) {
        const std::optional<QTime> time = clockText(row.value(salatKey(name)));
        // One missing or unreadable entry rejects the whole row, so a table day has six times or
        // none.
        if (!time)
            return std::nullopt;
        times.insert(name, QDateTime(day, *time, zone));
    }
    return times;
}

// Compares the moments themselves, so the result does not depend on the map's order. A prayer due
// exactly now no longer counts, and after the last one the result is empty.
std::optional<std::pair<SalatName, QDateTime>> nextPrayerOfDay(const PrayerDayTimes& times, const QDateTime& now)
{
    std::optional<std::pair<SalatName, QDateTime>> best;
    for (auto it = times.cbegin(); it != times.cend(); ++it) {
        if (it.key() == SalatName::Shurouq || it.value() <= now)
            continue;
        if (!best || it.value() < best->second)
            best = std::pair{it.key(), it.value()};
    }
    return best;
}

QString prayerDisplayTime(const std::optional<PrayerDayTimes>& times, SalatName prayer)
{
    if (!times || !times->contains(prayer))
        return prayerClockText(std::nullopt);
    const QTime time = times->value(prayer).time();
    return prayerClockText(time.hour() * 60 + time.minute());
}

QHash<QString, QString> prayerWidgetTimes(const PrayerDayTimes& times)
{
    QHash<QString, QString> texts;
    // The "HH:mm" format gives two-digit western digits whatever the numeral setting, unlike
    // prayerDisplayTime.
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        texts.insert(salatKey(it.key()), it.value().time().toString(u"HH:mm"_s));
    return texts;
}

PrayerDayTimes fixedPrayerDayForTesting(QDate day)
{
    const auto at = [day](int h, int m) { return QDateTime(day, QTime(h, m)); };
    return {{SalatName::Fajr, at(5, 12)},   {SalatName::Shurouq, at(6, 38)}, {SalatName::Dhuhr, at(12, 31)},
            {SalatName::Asr, at(15, 44)},   {SalatName::Maghrib, at(18, 9)}, {SalatName::Isha, at(19, 33)}};
}

// Returns the first later entry in iteration order, so it relies on the map running in the order
// of the day. When none is left it falls back on the first prayer moved one day on: with Fajr at
// 5:12 and now at 19:40, the answer is 5:12 tomorrow, estimated from today's time. An empty map
// gives no result.
std::optional<std::pair<SalatName, QDateTime>> nextPrayerAfter(const PrayerDayTimes& times, const QDateTime& now)
{
    std::optional<std::pair<SalatName, QDateTime>> first;
    for (auto it = times.cbegin(); it != times.cend(); ++it) {
        if (it.key() == SalatName::Shurouq)
            continue;
        if (!first)
            first = {it.key(), it.value().addDays(1)};
        if (it.value() > now)
            return std::pair{it.key(), it.value()};
    }
    return first;
}

} // namespace sq
