#pragma once

// The calculation methods of prayer times and the rule that picks one by country.

#include "packages/prayer_times/prayer_times.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace sq {

struct PrayerMethodOption
{
    QString id;
    QString label;       // the issuing body, in Arabic
    QString description; // its angles, in Arabic
};

// The 21 methods in picker order; the first is "auto", which follows the place's country.
const QList<PrayerMethodOption>& prayerMethodOptions();
// The option with that id; the "auto" option for an id not in the list.
const PrayerMethodOption& prayerMethodById(const QString& id);
// Whether the id is one of the list.
bool isKnownPrayerMethod(const QString& id);
// Upper-case ISO country code → the method "auto" means there (26 countries).
const QHash<QString, QString>& countryPrayerMethods();
// The concrete method: for "auto" the country's (its code upper-cased; no code, or one not
// in the map, Libya's among them → "muslim_world_league"); any other id unchanged.
QString resolvedPrayerMethodId(const QString& methodId, const QString& countryCode);
// The label shown for a method: "تلقائي · " and the resolved method's label for "auto",
// otherwise the label of prayerMethodById.
QString prayerMethodLabel(const QString& methodId, const QString& countryCode);
// The description a picker shows: for "auto", its own followed by " هنا: ", the label of the
// method it resolves to for the country, and "."; for every other option its own.
QString prayerMethodPickerDescription(const PrayerMethodOption& option, const QString& countryCode);

// What the calculator is given for a method at a place: the resolved method's angles or isha
// interval, its own adjustments and rounding (the standard methods with all of their published
// settings, the others only what their row names), an unknown id as "muslim_world_league";
// the Hanafi asr in PK, IN, BD and AF; the middle-of-the-night rule from 48 degrees of
// latitude, north or south.
PrayerParameters prayerParameters(const QString& methodId, const QString& countryCode, double latitude);

} // namespace sq
