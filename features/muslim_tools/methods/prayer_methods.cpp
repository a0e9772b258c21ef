/*
 * Turns a chosen calculation method and a country into the parameters for prayer times, and into
 * the texts that name the method to the user. An id is resolved first: "auto" is replaced by the
 * method of the country, and any other id is kept. The option list holds the texts and the
 * parameter table holds the numbers, joined only by the id, so a new method needs a row in both.
 * The tables are built on first use and only read after that.
 */
#include "features/muslim_tools/methods/prayer_methods.h"

#include <QtCore/QStringList>

#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

const QList<PrayerMethodOption>& prayerMethodOptions()
{
    // The automatic row must stay first, because prayerMethodById falls back to the front of this
    // list.
    static const QList<PrayerMethodOption> options{
        {u"auto"_s, u"تلقائي حسب البلد"_s, u"طريقة الجهة الرسمية في بلد المدينة، وتتغيّر معه."_s},
        {u"muslim_world_league"_s, u"رابطة العالم الإسلامي"_s, u"الفجر 18° والعشاء 17°."_s},
        {u"egyptian"_s, u"الهيئة المصرية العامة للمساحة"_s, u"الفجر 19.5° والعشاء 17.5°. مصر والسودان."_s},
        {u"umm_al_qura"_s, u"أم القرى"_s, u"الفجر 18.5° والعشاء بعد المغرب بـ 90 دقيقة. السعودية والبحرين."_s},
        {u"dubai"_s, u"الهيئة العامة للشؤون الإسلامية، الإمارات"_s, u"الفجر 18.2° والعشاء 18.2°."_s},
        {u"qatar"_s, u"قطر"_s, u"الفجر 18° والعشاء بعد المغرب بـ 90 دقيقة."_s},
        {u"kuwait"_s, u"الكويت"_s, u"الفجر 18° والعشاء 17.5°."_s},
        {u"gulf"_s, u"منطقة الخليج"_s, u"الفجر 19.5° والعشاء بعد المغرب بـ 90 دقيقة. عُمان."_s},
        {u"jordan"_s, u"وزارة الأوقاف الأردنية"_s, u"الفجر 18° والعشاء 18°، والمغرب بعد الغروب بـ 5 دقائق."_s},
        {u"tunisia"_s, u"تونس"_s, u"الفجر 18° والعشاء 18°."_s},
        {u"algeria"_s, u"وزارة الشؤون الدينية الجزائرية"_s, u"الفجر 18° والعشاء 17°."_s},
        {u"morocco"_s, u"وزارة الأوقاف المغربية"_s, u"الفجر 19° والعشاء 17°."_s},
        {u"turkey"_s, u"رئاسة الشؤون الدينية التركية"_s, u"Diyanet."_s},
        {u"karachi"_s, u"جامعة العلوم الإسلامية بكراتشي"_s, u"الفجر 18° والعشاء 18°. باكستان والهند وبنغلاديش."_s},
        {u"jakim"_s, u"إدارة الشؤون الإسلامية الماليزية"_s, u"JAKIM. الفجر 20° والعشاء 18°."_s},
        {u"kemenag"_s, u"وزارة الشؤون الدينية الإندونيسية"_s, u"Kemenag. الفجر 20° والعشاء 18°."_s},
        {u"singapore"_s, u"المجلس الإسلامي في سنغافورة"_s, u"MUIS. الفجر 20° والعشاء 18°."_s},
        {u"russia"_s, u"الإدارة الدينية لمسلمي روسيا"_s, u"الفجر 16° والعشاء 15°."_s},
        {u"france"_s, u"اتحاد المنظمات الإسلامية في فرنسا"_s, u"UOIF. الفجر 12° والعشاء 12°."_s},
        {u"portugal"_s, u"الجماعة الإسلامية في لشبونة"_s, u"الفجر 18° والعشاء بعد المغرب بـ 77 دقيقة."_s},
        {u"north_america"_s, u"الجمعية الإسلامية لأمريكا الشمالية"_s, u"الفجر 15° والعشاء 15°. الولايات المتحدة وكندا."_s},
    };
    return options;
}

const PrayerMethodOption& prayerMethodById(const QString& id)
{
    const QList<PrayerMethodOption>& options = prayerMethodOptions();
    for (const PrayerMethodOption& option : options) {
        if (option.id == id)
            return option;
    }
    return options.front();
}

// prayerMethodById answers an unknown id with the first row, so this is the way to tell a real
// match from that fallback. "auto" counts as known.
bool isKnownPrayerMethod(const QString& id)
{
    for (const PrayerMethodOption& option : prayerMethodOptions()) {
        if (option.id == id)
            return true;
    }
    return false;
}

const QHash<QString, QString>& countryPrayerMethods()
{
    static const QHash<QString, QString> methods{
        {u"EG"_s, u"egyptian"_s}, {u"SD"_s, u"egyptian"_s},
        {u"TN"_s, u"tunisia"_s},
        {u"DZ"_s, u"algeria"_s},
        {u"MA"_s, u"morocco"_s},
        {u"SA"_s, u"umm_al_qura"_s}, {u"BH"_s, u"umm_al_qura"_s},
        {u"AE"_s, u"dubai"_s},
        {u"QA"_s, u"qatar"_s},
        {u"KW"_s, u"kuwait"_s},
        {u"OM"_s, u"gulf"_s},
        {u"JO"_s, u"jordan"_s},
        {u"TR"_s, u"turkey"_s},
        {u"RU"_s, u"russia"_s},
        {u"FR"_s, u"france"_s},
        {u"PT"_s, u"portugal"_s},
        {u"MY"_s, u"jakim"_s},
        {u"ID"_s, u"kemenag"_s},
        {u"SG"_s, u"singapore"_s}, {u"BN"_s, u"singapore"_s},
        {u"PK"_s, u"karachi"_s}, {u"IN"_s, u"karachi"_s}, {u"BD"_s, u"karachi"_s}, {u"AF"_s, u"karachi"_s},
        {u"US"_s, u"north_america"_s}, {u"CA"_s, u"north_america"_s},
    };
    return methods;
}

QString resolvedPrayerMethodId(const QString& methodId, const QString& countryCode)
{
    if (methodId != u"auto"_s)
        return methodId;
    // The keys are upper case, so "eg" is raised to "EG" and gives "egyptian". A country with no
    // row, such as "LY" or "GB", gets the Muslim World League method.
    return countryPrayerMethods().value(countryCode.toUpper(), u"muslim_world_league"_s);
}

// For "auto" the label names the method in effect after a prefix; for an explicit id the country
// plays no part.
QString prayerMethodLabel(const QString& methodId, const QString& countryCode)
{
    if (methodId == u"auto"_s)
        return u"تلقائي · "_s + prayerMethodById(resolvedPrayerMethodId(methodId, countryCode)).label;
    return prayerMethodById(methodId).label;
}

QString prayerMethodPickerDescription(const PrayerMethodOption& option, const QString& countryCode)
{
    // Only the automatic row depends on the country, so it alone gets the name of the resolved
    // method appended; for "TR" that is the Turkish one.
    if (option.id != u"auto"_s)
        return option.description;
    return option.description + u" هنا: "_s + prayerMethodById(resolvedPrayerMethodId(option.id, countryCode)).label
         + u"."_s;
}

namespace {

PrayerParameters byAngles(double fajr, double isha)
{
    PrayerParameters p;
    p.fajrAngle = fajr;
    p.ishaAngle = isha;
    return p;
}

PrayerParameters byInterval(double fajr, int minutes)
{
    PrayerParameters p;
    p.fajrAngle = fajr;
    // The angle is cleared so that the row carries the interval alone: "umm_al_qura" holds 18.5
    // degrees for Fajr and 90 minutes for Isha.
    p.ishaAngle = std::nullopt;
    p.ishaIntervalMinutes = minutes;
    return p;
}

// Works on a copy, so the caller's parameters stay as they were. Minutes are set, not added: an
// event named twice takes the later value, and events not named keep theirs.
PrayerParameters adjusted(PrayerParameters p, std::initializer_list<std::pair<PrayerEvent, int>> minutes)
{
    for (const auto& [event, value] : minutes)
        p.adjustments[event] = value;
    return p;
}

const QHash<QString, PrayerParameters>& methodParameters()
{
    using enum PrayerEvent;
    static const QHash<QString, PrayerParameters> table = [] {
        PrayerParameters singapore = adjusted(byAngles(20, 18), {{Dhuhr, 1}});
        // Has to be set before the table is built, because three rows below take copies of this
        // value.
        singapore.rounding = PrayerRounding::Up;
        return QHash<QString, PrayerParameters>{
            // The standard methods, with their published adjustments and rounding.
            {u"muslim_world_league"_s, adjusted(byAngles(18, 17), {{Dhuhr, 1}})},
            {u"egyptian"_s, adjusted(byAngles(19.5, 17.5), {{Dhuhr, 1}})},
            {u"karachi"_s, adjusted(byAngles(18, 18), {{Dhuhr, 1}})},
            {u"north_america"_s, adjusted(byAngles(15, 15), {{Dhuhr, 1}})},
            {u"umm_al_qura"_s, byInterval(18.5, 90)},
            {u"qatar"_s, byInterval(18, 90)},
            {u"kuwait"_s, byAngles(18, 17.5)},
            {u"dubai"_s, adjusted(byAngles(18.2, 18.2), {{Sunrise, -3}, {Dhuhr, 3}, {Asr, 3}, {Maghrib, 3}})},
            {u"turkey"_s, adjusted(byAngles(18, 17), {{Sunrise, -7}, {Dhuhr, 5}, {Asr, 4}, {Maghrib, 7}})},
            {u"jakim"_s, singapore},
            {u"kemenag"_s, singapore},
            {u"singapore"_s, singapore},
            // The others: their angles or interval and the adjustment their row names, nothing more.
            {u"gulf"_s, byInterval(19.5, 90)},
            {u"jordan"_s, adjusted(byAngles(18, 18), {{Maghrib, 5}})},
            {u"tunisia"_s, byAngles(18, 18)},
            {u"algeria"_s, byAngles(18, 17)},
            {u"morocco"_s, byAngles(19, 17)},
            {u"russia"_s, byAngles(16, 15)},
            {u"france"_s, byAngles(12, 12)},
            {u"portugal"_s, adjusted(byInterval(18, 77), {{Maghrib, 3}})},
        };
    }();
    return table;
}

} // namespace

PrayerParameters prayerParameters(const QString& methodId, const QString& countryCode, double latitude)
{
    const QHash<QString, PrayerParameters>& table = methodParameters();
    const QString id = resolvedPrayerMethodId(methodId, countryCode);
    // An id without a row gets the Muslim World League numbers. "auto" itself never reaches this
    // lookup, having been resolved above. The result is a copy, so the changes below do not touch
    // the shared table.
    PrayerParameters p = table.value(id, table.value(u"muslim_world_league"_s));
    // The absolute value applies the rule in both hemispheres, and 48.0 itself is included: Paris
    // at 48.8566 gets it, Milan at 45.4654 keeps the method's own setting.
    if (std::abs(latitude) >= 48.0)
        p.highLatitudeRule = HighLatitudeRule::MiddleOfTheNight;
    static const QStringList hanafi{u"PK"_s, u"IN"_s, u"BD"_s, u"AF"_s};
    // This depends on the country and not on the method, so "turkey" chosen with the country "PK"
    // still gets the factor 2, the Hanafi rule that starts Asr when a shadow has grown by twice
    // the object's height.
    if (hanafi.contains(countryCode.toUpper()))
        p.asrShadowFactor = 2;
    return p;
}

} // namespace sq
