/*
 * Turns day times into keys, labels and clock texts. Keys and labels come from one table, while
 * the countdown and clock texts are first built with western digits and then passed through
 * formatNumerals, so the numeral setting is applied in one place.
 */
#include "features/muslim_tools/controller/prayer_countdown.h"

#include "core/numerals/numerals.h"

#include <array>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

struct SalatNames
{
    SalatName name;
    QStringView key;
    QStringView label;
};

// The enum value is used directly as the index, so the rows must keep the order of SalatName.
constexpr std::array<SalatNames, 6> kSalat{{
    {SalatName::Fajr, u"fajr", u"الفجر"},
    {SalatName::Shurouq, u"shurouq", u"الشروق"},
    {SalatName::Dhuhr, u"dhuhr", u"الظهر"},
    {SalatName::Asr, u"asr", u"العصر"},
    {SalatName::Maghrib, u"maghrib", u"المغرب"},
    {SalatName::Isha, u"isha", u"العشاء"},
}};

QString twoDigits(qint64 n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QString salatKey(SalatName name)
{
    return kSalat[static_cast<size_t>(name)].key.toString();
}

std::optional<SalatName> salatFromKey(const QString& key)
{
    for (const SalatNames& salat : kSalat) {
        if (salat.key == key)
            return salat.name;
    }
    return std::nullopt;
}

QString salatLabel(SalatName name)
{
    return kSalat[static_cast<size_t>(name)].label.toString();
}

QString prayerCountdownText(std::optional<qint64> remainingMs)
{
    if (!remainingMs)
        return u"--:--:--"_s;
    // Part seconds are cut off and negatives become zero. 3,661,000 ms is 3661 s: h = 1, m = 61 -
    // 60 = 1, s = 3661 - 3660 = 1, shown as 1:01:01.
    const qint64 seconds = std::max<qint64>(0, *remainingMs / 1000);
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 - 60 * h;
    const qint64 s = seconds - 60 * (seconds / 60);
    const QString text = h == 0 ? twoDigits(m) + u':' + twoDigits(s)
                                : QString::number(h) + u':' + twoDigits(m) + u':' + twoDigits(s);
    return formatNumerals(text);
}

QString prayerClockText(std::optional<int> minutesOfDay)
{
    if (!minutesOfDay)
        return u"--:--"_s;
    return formatNumerals(twoDigits(*minutesOfDay / 60) + u':' + twoDigits(*minutesOfDay % 60));
}

} // namespace sq
