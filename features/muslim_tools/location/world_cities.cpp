/*
 * Answers questions about a fixed table of places: look one up by id, search by typed text, or
 * find the one closest to a position. Both tables are function-local statics, built on first use
 * and only read afterwards, so references to them can be kept. The Arabic country name links the
 * two: a city row stores the name, the country table turns it into an ISO code, and the nearest
 * search filters by that code. Lookups of places walk the rows in order, so row order settles ties
 * and the order of results.
 */
#include "features/muslim_tools/location/world_cities.h"

#include <QtCore/QHash>
#include <QtCore/QTimeZone>

#include <cmath>
#include <numbers>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// A zone Qt's database lacks is dropped, so the place's times follow the device's zone.
QList<WorldCity> withKnownZones(QList<WorldCity> cities)
{
    // Rows are edited in place and never removed, so a missing zone changes neither the count nor
    // the order of the table, and the Libyan places stay first. The list was passed by value, so
    // the loop works on its own copy.
    for (WorldCity& city : cities) {
        // Rows that leave the zone out, as the Libyan ones do, are already empty and skip the
        // database lookup. If a named zone is absent, say Asia/Qatar on a system with a reduced
        // database, Doha stays in the list with an empty zone instead of an id from which no valid
        // QTimeZone could be made.
        if (!city.timeZoneId.isEmpty() && !QTimeZone::isTimeZoneIdAvailable(city.timeZoneId))
            city.timeZoneId.clear();
    }
    return cities;
}

// Decimal degrees, at most four decimals. The places abroad name their IANA zone.
const QList<WorldCity>& cityTable()
{
    // Each row fills WorldCity by position, so the values must follow the order of its fields; two
    // swapped coordinates still compile. West and south are negative, as in Rabat (34.0209,
    // -6.8417) and Sydney (-33.8688, 151.2093). A new Libyan place goes in the first block, with
    // kLibyanCount raised to match, and the country name has to be spelled exactly as in
    // countryTable. The zone check runs once, while this static is initialised.
    static const QList<WorldCity> cities = withKnownZones({
        {u"طرابلس"_s, u"Tripoli"_s, u"ليبيا"_s, 32.8813, 13.1925, true, u"tripoli"_s},
        {u"بنغازي"_s, u"Benghazi"_s, u"ليبيا"_s, 32.101, 20.0864, true, u"benghazi"_s},
        {u"مصراتة"_s, u"Misrata"_s, u"ليبيا"_s, 32.3724, 15.1083, true, u"misrata"_s},
        {u"الزاوية"_s, u"Zawiya"_s, u"ليبيا"_s, 32.7497, 12.7242, true, u"zawiya"_s},
        {u"سرت"_s, u"Sirte"_s, u"ليبيا"_s, 31.1981, 16.601, true, u"sirte"_s},
        {u"البيضاء"_s, u"Bayda"_s, u"ليبيا"_s, 32.7652, 21.7495, true, u"bayda"_s},
        {u"درنة"_s, u"Derna"_s, u"ليبيا"_s, 32.7613, 22.6353, true, u"derna"_s},
        {u"طبرق"_s, u"Tobruk"_s, u"ليبيا"_s, 32.0715, 23.9632, true, u"tobruk"_s},
        {u"الخمس"_s, u"Khums"_s, u"ليبيا"_s, 32.6342, 14.2513, true, u"khums"_s},
        {u"زليتن"_s, u"Zliten"_s, u"ليبيا"_s, 32.4628, 14.5658, true, u"zliten"_s},
        {u"ترهونة"_s, u"Tarhuna"_s, u"ليبيا"_s, 32.433, 13.6345, true, u"tarhuna"_s},
        {u"غريان"_s, u"Gharyan"_s, u"ليبيا"_s, 32.1679, 13.0185, true, u"gharyan"_s},
        {u"زوارة"_s, u"Zuwara"_s, u"ليبيا"_s, 32.9332, 12.087, true, u"zuwara"_s},
        {u"يفرن"_s, u"Yefren"_s, u"ليبيا"_s, 32.0595, 12.531, true, u"yefren"_s},
        {u"نالوت"_s, u"Nalut"_s, u"ليبيا"_s, 31.866, 10.9818, true, u"nalut"_s},
        {u"غدامس"_s, u"Ghadames"_s, u"ليبيا"_s, 30.1333, 9.5, true, u"ghadames"_s},
        {u"إجدابيا"_s, u"Ajdabiya"_s, u"ليبيا"_s, 30.8008, 20.1901, true, u"ajdabiya"_s},
        {u"سبها"_s, u"Sabha"_s, u"ليبيا"_s, 27.1348, 14.425, true, u"sabha"_s},
        {u"مرزق"_s, u"Murzuq"_s, u"ليبيا"_s, 25.9181, 13.9221, true, u"murzuq"_s},
        {u"الكفرة"_s, u"Kufra"_s, u"ليبيا"_s, 24.2, 23.29, true, u"kufra"_s},
        {u"العجيلات"_s, u"Ajelat"_s, u"ليبيا"_s, 32.7573, 12.3765, true, u"ajelat"_s},
        {u"القره بوللي"_s, u"Garabulli"_s, u"ليبيا"_s, 32.744, 13.7152, true, u"garabulli"_s},
        {u"بني وليد"_s, u"Bani Walid"_s, u"ليبيا"_s, 31.7577, 13.9914, true, u"bani_walid"_s},
        {u"الجفرة"_s, u"Jufra"_s, u"ليبيا"_s, 29.1068, 16.0228, true, u"jufra"_s},
        {u"اجخرة"_s, u"Ajkhara"_s, u"ليبيا"_s, 29.2997, 21.6488, true, u"ajkhara"_s},
        {u"تاجوراء"_s, u"Tajoura"_s, u"ليبيا"_s, 32.8694, 13.3511, true, u"tajoura"_s},
        {u"صرمان"_s, u"Surman"_s, u"ليبيا"_s, 32.7575, 12.5744, true, u"surman"_s},
        {u"مسلاتة"_s, u"Msallata"_s, u"ليبيا"_s, 32.5812, 14.0408, true, u"msallata"_s},
        {u"أبو قرين"_s, u"Hesha"_s, u"ليبيا"_s, 31.4551, 15.2547, true, u"hesha"_s},
        {u"أبوكماش"_s, u"Abokemmash"_s, u"ليبيا"_s, 33.0739, 11.7362, true, u"abokemmash"_s},
        {u"أوباري"_s, u"Ubari"_s, u"ليبيا"_s, 26.5833, 12.7667, true, u"ubari"_s},
        {u"أوجلة"_s, u"Awjalh"_s, u"ليبيا"_s, 29.1081, 21.2869, true, u"awjalh"_s},
        {u"أولاد محمود"_s, u"Awlad Mahmoud"_s, u"ليبيا"_s, 31.8259, 11.0479, true, u"awlad_mahmoud"_s},
        {u"إدري الشاطئ"_s, u"Edrishatti"_s, u"ليبيا"_s, 27.4469, 13.0523, true, u"edrishatti"_s},
        {u"إمساعد"_s, u"Emsaed"_s, u"ليبيا"_s, 31.6025, 25.0509, true, u"emsaed"_s},
        {u"الأصابعة"_s, u"Alasabaa"_s, u"ليبيا"_s, 32.0399, 12.8735, true, u"alasabaa"_s},
        {u"الأبرق"_s, u"Abraq"_s, u"ليبيا"_s, 32.7924, 21.9898, true, u"abraq"_s},
        {u"البريقة"_s, u"Abariqah"_s, u"ليبيا"_s, 30.48, 19.7376, true, u"abariqah"_s},
        {u"الجغبوب"_s, u"Aljaghbub"_s, u"ليبيا"_s, 29.7426, 24.5167, true, u"aljaghbub"_s},
        {u"الجميل"_s, u"Jomail"_s, u"ليبيا"_s, 32.8534, 12.0568, true, u"jomail"_s},
        {u"الجوش"_s, u"Joush"_s, u"ليبيا"_s, 31.9932, 11.6707, true, u"joush"_s},
        {u"الحوامد"_s, u"Hawamid"_s, u"ليبيا"_s, 31.9746, 11.1594, true, u"hawamid"_s},
        {u"الرجبان"_s, u"Arejban"_s, u"ليبيا"_s, 31.9832, 12.1112, true, u"arejban"_s},
        {u"الرحيبات"_s, u"Rohaibat"_s, u"ليبيا"_s, 31.8795, 11.8947, true, u"rohaibat"_s},
        {u"الرياينة"_s, u"Aryayna"_s, u"ليبيا"_s, 31.993, 12.345, true, u"aryayna"_s},
        {u"الزنتان"_s, u"Azentan"_s, u"ليبيا"_s, 31.9293, 12.2527, true, u"azentan"_s},
        {u"الشرقية"_s, u"Sharqeyah"_s, u"ليبيا"_s, 26.09, 14.94, true, u"sharqeyah"_s},
        {u"الشقيقة"_s, u"Alshgega"_s, u"ليبيا"_s, 31.6383, 12.8057, true, u"alshgega"_s},
        {u"الشويرف"_s, u"Shwayrif"_s, u"ليبيا"_s, 29.9816, 14.2611, true, u"shwayrif"_s},
        {u"العربان"_s, u"Urban"_s, u"ليبيا"_s, 32.0349, 13.283, true, u"urban"_s},
        {u"العزيزية"_s, u"Azizayah"_s, u"ليبيا"_s, 32.531, 13.018, true, u"azizayah"_s},
        {u"العسة"_s, u"Alessah"_s, u"ليبيا"_s, 32.8293, 11.6299, true, u"alessah"_s},
        {u"الغزايا"_s, u"Alghazaya"_s, u"ليبيا"_s, 32.0025, 10.8334, true, u"alghazaya"_s},
        {u"الفقهاء"_s, u"Foqaha"_s, u"ليبيا"_s, 27.8124, 16.3902, true, u"foqaha"_s},
        {u"القبة"_s, u"Qubba"_s, u"ليبيا"_s, 32.7627, 22.2383, true, u"qubba"_s},
        {u"القرضة الشاطئ"_s, u"Qordashatti"_s, u"ليبيا"_s, 27.4922, 13.972, true, u"qordashatti"_s},
        {u"القريات"_s, u"Great"_s, u"ليبيا"_s, 30.3882, 13.5807, true, u"great"_s},
        {u"القطرون"_s, u"Algatron"_s, u"ليبيا"_s, 24.9268, 14.5762, true, u"algatron"_s},
        {u"القعرة"_s, u"Qaara"_s, u"ليبيا"_s, 31.9545, 24.2009, true, u"qaara"_s},
        {u"القلعة"_s, u"Qalaa"_s, u"ليبيا"_s, 32.064, 12.5642, true, u"qalaa"_s},
        {u"المجابرة"_s, u"Majabrah"_s, u"ليبيا"_s, 31.8589, 11.1594, true, u"majabrah"_s},
        {u"المرج"_s, u"Almarag"_s, u"ليبيا"_s, 32.4818, 20.8376, true, u"almarag"_s},
        {u"المشاشية"_s, u"Mshashia"_s, u"ليبيا"_s, 31.9786, 12.4848, true, u"mshashia"_s},
        {u"الوشكة"_s, u"Wishka"_s, u"ليبيا"_s, 31.3615, 15.5728, true, u"wishka"_s},
        {u"أبو الغرب"_s, u"Abogharb"_s, u"ليبيا"_s, 30.6691, 13.5906, true, u"abogharb"_s},
        {u"أم الرزم"_s, u"Umrezam"_s, u"ليبيا"_s, 32.5346, 23.0062, true, u"umrezam"_s},
        {u"بئر الأشهب"_s, u"Beershahab"_s, u"ليبيا"_s, 31.8851, 24.6574, true, u"beershahab"_s},
        {u"بدر"_s, u"Badr"_s, u"ليبيا"_s, 32.0554, 11.5425, true, u"badr"_s},
        {u"براك الشاطئ"_s, u"Brak"_s, u"ليبيا"_s, 27.55, 14.2713, true, u"brak"_s},
        {u"بن جواد"_s, u"Benjuwad"_s, u"ليبيا"_s, 30.7884, 18.0897, true, u"benjuwad"_s},
        {u"بنت بية"_s, u"Bentbeyah"_s, u"ليبيا"_s, 26.6461, 13.6516, true, u"bentbeyah"_s},
        {u"تازربو"_s, u"Tazerbo"_s, u"ليبيا"_s, 25.6739, 21.0852, true, u"tazerbo"_s},
        {u"تراغن"_s, u"Trahgen"_s, u"ليبيا"_s, 25.9301, 14.4375, true, u"trahgen"_s},
        {u"تمسة"_s, u"Temesa"_s, u"ليبيا"_s, 26.3952, 15.7842, true, u"temesa"_s},
        {u"تيجي"_s, u"Tiji"_s, u"ليبيا"_s, 32.0114, 11.3562, true, u"tiji"_s},
        {u"جادو"_s, u"Jadou"_s, u"ليبيا"_s, 31.9575, 12.0263, true, u"jadou"_s},
        {u"جالو"_s, u"Jalo"_s, u"ليبيا"_s, 29.0284, 21.5366, true, u"jalo"_s},
        {u"حقل الانتصار"_s, u"Entesar"_s, u"ليبيا"_s, 28.9095, 20.9607, true, u"entesar"_s},
        {u"حقل البوري"_s, u"Bori"_s, u"ليبيا"_s, 34.0822, 12.7867, true, u"bori"_s},
        {u"حقل البيضاء"_s, u"Baidhafield"_s, u"ليبيا"_s, 28.4291, 19.0378, true, u"baidhafield"_s},
        {u"حقل الجرف البحري"_s, u"Jorof"_s, u"ليبيا"_s, 33.5299, 12.3, true, u"jorof"_s},
        {u"حقل الحمادة"_s, u"Hamada"_s, u"ليبيا"_s, 30.0231, 12.1397, true, u"hamada"_s},
        {u"حقل السرير"_s, u"Sareer"_s, u"ليبيا"_s, 27.6496, 22.5005, true, u"sareer"_s},
        {u"حقل السماح"_s, u"Samah"_s, u"ليبيا"_s, 28.164, 19.1691, true, u"samah"_s},
        {u"حقل الشرارة"_s, u"Sharara"_s, u"ليبيا"_s, 26.5748, 12.2269, true, u"sharara"_s},
        {u"حقل الفيل"_s, u"Ubari Elfeel"_s, u"ليبيا"_s, 26.0484, 11.9806, true, u"ubari_elfeel"_s},
        {u"حقل الواحة"_s, u"Waha"_s, u"ليبيا"_s, 28.2985, 19.9232, true, u"waha"_s},
        {u"حقل الوفاء"_s, u"Wafa"_s, u"ليبيا"_s, 28.8964, 10.0416, true, u"wafa"_s},
        {u"حقل تيبستي"_s, u"Tebesti"_s, u"ليبيا"_s, 28.5992, 19.318, true, u"tebesti"_s},
        {u"درج"_s, u"Darj"_s, u"ليبيا"_s, 30.1658, 10.4592, true, u"darj"_s},
        {u"رأس جدير"_s, u"Rasejdair"_s, u"ليبيا"_s, 33.1485, 11.5671, true, u"rasejdair"_s},
        {u"رأس لانوف"_s, u"Raslanof"_s, u"ليبيا"_s, 30.5747, 18.4179, true, u"raslanof"_s},
        {u"رقدالين"_s, u"Reqdaleen"_s, u"ليبيا"_s, 32.887, 11.9861, true, u"reqdaleen"_s},
        {u"زلة"_s, u"Zallah"_s, u"ليبيا"_s, 28.5561, 17.5448, true, u"zallah"_s},
        {u"زلطن"_s, u"Zultun"_s, u"ليبيا"_s, 32.9474, 11.8642, true, u"zultun"_s},
        {u"سلوق"_s, u"Salooq"_s, u"ليبيا"_s, 31.6709, 20.2606, true, u"salooq"_s},
        {u"سوسة"_s, u"Susah"_s, u"ليبيا"_s, 32.8972, 21.9688, true, u"susah"_s},
        {u"سوكنة"_s, u"Sokna"_s, u"ليبيا"_s, 29.0678, 15.7863, true, u"sokna"_s},
        {u"شحات"_s, u"Shahat"_s, u"ليبيا"_s, 32.8271, 21.8731, true, u"shahat"_s},
        {u"شكشوك"_s, u"Shakshouk"_s, u"ليبيا"_s, 32.0194, 11.954, true, u"shakshouk"_s},
        {u"صبراتة"_s, u"Sobrata"_s, u"ليبيا"_s, 32.7906, 12.4847, true, u"sobrata"_s},
        {u"طبقة"_s, u"Tabaqah"_s, u"ليبيا"_s, 30.4318, 13.3047, true, u"tabaqah"_s},
        {u"طمزين"_s, u"Tamzin"_s, u"ليبيا"_s, 31.8522, 11.4172, true, u"tamzin"_s},
        {u"ظاهر الجبل"_s, u"Dhaherjabal"_s, u"ليبيا"_s, 31.9944, 12.5597, true, u"dhaherjabal"_s},
        {u"عين الغزالة"_s, u"Ainghazala"_s, u"ليبيا"_s, 32.1446, 23.358, true, u"ainghazala"_s},
        {u"غات"_s, u"Ghat"_s, u"ليبيا"_s, 24.9588, 10.1779, true, u"ghat"_s},
        {u"قصر الأخيار"_s, u"Gaser Khyar"_s, u"ليبيا"_s, 32.7092, 13.9355, true, u"gaser_khyar"_s},
        {u"قصر الجدي"_s, u"Qaserjadi"_s, u"ليبيا"_s, 31.8515, 24.7886, true, u"qaserjadi"_s},
        {u"قمينس"_s, u"Qmenes"_s, u"ليبيا"_s, 31.6603, 20.0198, true, u"qmenes"_s},
        {u"كاباو"_s, u"Kabaw"_s, u"ليبيا"_s, 31.8434, 11.3378, true, u"kabaw"_s},
        {u"ككلة"_s, u"Kikla"_s, u"ليبيا"_s, 32.0689, 12.6909, true, u"kikla"_s},
        {u"مرادة"_s, u"Mrada"_s, u"ليبيا"_s, 29.2255, 19.2068, true, u"mrada"_s},
        {u"مرسى دفنة"_s, u"Marsadefna"_s, u"ليبيا"_s, 31.994, 24.7525, true, u"marsadefna"_s},
        {u"مزدة"_s, u"Mezda"_s, u"ليبيا"_s, 31.4491, 12.9849, true, u"mezda"_s},
        {u"نسمة"_s, u"Nesma"_s, u"ليبيا"_s, 31.3958, 13.3282, true, u"nesma"_s},
        {u"هراوة"_s, u"Harawa"_s, u"ليبيا"_s, 31.0538, 17.2842, true, u"harawa"_s},
        {u"هون"_s, u"Hoon"_s, u"ليبيا"_s, 29.1211, 15.9403, true, u"hoon"_s},
        {u"وادي البوانيس"_s, u"Wadibawanees"_s, u"ليبيا"_s, 27.3687, 14.9066, true, u"wadibawanees"_s},
        {u"وادي زمزم"_s, u"Wadizamzam"_s, u"ليبيا"_s, 31.3618, 15.2453, true, u"wadizamzam"_s},
        {u"وادي عتبة"_s, u"Wadiutba"_s, u"ليبيا"_s, 26.0852, 13.5102, true, u"wadiutba"_s},
        {u"وازن"_s, u"Wazin"_s, u"ليبيا"_s, 31.9417, 10.6665, true, u"wazin"_s},
        {u"ودان"_s, u"Weddan"_s, u"ليبيا"_s, 29.1619, 16.1399, true, u"weddan"_s},
        {u"برقن الشاطئ"_s, u"Barqinshatti"_s, u"ليبيا"_s, 27.548, 13.629, true, u"barqinshatti"_s},
        {u"الشعواء"_s, u"Shawa"_s, u"ليبيا"_s, 30.983, 10.551, true, u"shawa"_s},
        {u"القاهرة"_s, u"Cairo"_s, u"مصر"_s, 30.0444, 31.2357, false, u"cairo"_s, "Africa/Cairo"},
        {u"الإسكندرية"_s, u"Alexandria"_s, u"مصر"_s, 31.2001, 29.9187, false, u"alexandria"_s, "Africa/Cairo"},
        {u"الرياض"_s, u"Riyadh"_s, u"السعودية"_s, 24.7136, 46.6753, false, u"riyadh"_s, "Asia/Riyadh"},
        {u"جدة"_s, u"Jeddah"_s, u"السعودية"_s, 21.4858, 39.1925, false, u"jeddah"_s, "Asia/Riyadh"},
        {u"مكة المكرمة"_s, u"Mecca"_s, u"السعودية"_s, 21.3891, 39.8579, false, u"makkah"_s, "Asia/Riyadh"},
        {u"المدينة المنورة"_s, u"Medina"_s, u"السعودية"_s, 24.5247, 39.5692, false, u"medina"_s, "Asia/Riyadh"},
        {u"دبي"_s, u"Dubai"_s, u"الإمارات"_s, 25.2048, 55.2708, false, u"dubai"_s, "Asia/Dubai"},
        {u"أبوظبي"_s, u"Abu Dhabi"_s, u"الإمارات"_s, 24.4539, 54.3773, false, u"abu_dhabi"_s, "Asia/Dubai"},
        {u"الكويت"_s, u"Kuwait City"_s, u"الكويت"_s, 29.3759, 47.9774, false, u"kuwait_city"_s, "Asia/Kuwait"},
        {u"الدوحة"_s, u"Doha"_s, u"قطر"_s, 25.2854, 51.531, false, u"doha"_s, "Asia/Qatar"},
        {u"المنامة"_s, u"Manama"_s, u"البحرين"_s, 26.2154, 50.5832, false, u"manama"_s, "Asia/Bahrain"},
        {u"مسقط"_s, u"Muscat"_s, u"عُمان"_s, 23.588, 58.3829, false, u"muscat"_s, "Asia/Muscat"},
        {u"بيروت"_s, u"Beirut"_s, u"لبنان"_s, 33.8938, 35.5018, false, u"beirut"_s, "Asia/Beirut"},
        {u"عمّان"_s, u"Amman"_s, u"الأردن"_s, 31.9454, 35.9284, false, u"amman"_s, "Asia/Amman"},
        {u"دمشق"_s, u"Damascus"_s, u"سوريا"_s, 33.5138, 36.2765, false, u"damascus"_s, "Asia/Damascus"},
        {u"بغداد"_s, u"Baghdad"_s, u"العراق"_s, 33.3152, 44.3661, false, u"baghdad"_s, "Asia/Baghdad"},
        {u"صنعاء"_s, u"Sana'a"_s, u"اليمن"_s, 15.3694, 44.191, false, u"sanaa"_s, "Asia/Aden"},
        {u"الخرطوم"_s, u"Khartoum"_s, u"السودان"_s, 15.5007, 32.5599, false, u"khartoum"_s, "Africa/Khartoum"},
        {u"تونس"_s, u"Tunis"_s, u"تونس"_s, 36.819, 10.1658, false, u"tunis"_s, "Africa/Tunis"},
        {u"الجزائر"_s, u"Algiers"_s, u"الجزائر"_s, 36.7372, 3.0865, false, u"algiers"_s, "Africa/Algiers"},
        {u"الرباط"_s, u"Rabat"_s, u"المغرب"_s, 34.0209, -6.8417, false, u"rabat"_s, "Africa/Casablanca"},
        {u"الدار البيضاء"_s, u"Casablanca"_s, u"المغرب"_s, 33.5731, -7.5898, false, u"casablanca"_s, "Africa/Casablanca"},
        {u"نواكشوط"_s, u"Nouakchott"_s, u"موريتانيا"_s, 18.0858, -15.9785, false, u"nouakchott"_s, "Africa/Nouakchott"},
        {u"مقديشو"_s, u"Mogadishu"_s, u"الصومال"_s, 2.0469, 45.3182, false, u"mogadishu"_s, "Africa/Mogadishu"},
        {u"إسطنبول"_s, u"Istanbul"_s, u"تركيا"_s, 41.0082, 28.9784, false, u"istanbul"_s, "Europe/Istanbul"},
        {u"أنقرة"_s, u"Ankara"_s, u"تركيا"_s, 39.9334, 32.8597, false, u"ankara"_s, "Europe/Istanbul"},
        {u"طهران"_s, u"Tehran"_s, u"إيران"_s, 35.6892, 51.389, false, u"tehran"_s, "Asia/Tehran"},
        {u"كراتشي"_s, u"Karachi"_s, u"باكستان"_s, 24.8607, 67.0011, false, u"karachi"_s, "Asia/Karachi"},
        {u"إسلام آباد"_s, u"Islamabad"_s, u"باكستان"_s, 33.7294, 73.0931, false, u"islamabad"_s, "Asia/Karachi"},
        {u"لاهور"_s, u"Lahore"_s, u"باكستان"_s, 31.5497, 74.3436, false, u"lahore"_s, "Asia/Karachi"},
        {u"دكا"_s, u"Dhaka"_s, u"بنغلاديش"_s, 23.8103, 90.4125, false, u"dhaka"_s, "Asia/Dhaka"},
        {u"كوالالمبور"_s, u"Kuala Lumpur"_s, u"ماليزيا"_s, 3.139, 101.6869, false, u"kuala_lumpur"_s, "Asia/Kuala_Lumpur"},
        {u"جاكرتا"_s, u"Jakarta"_s, u"إندونيسيا"_s, -6.2088, 106.8456, false, u"jakarta"_s, "Asia/Jakarta"},
        {u"نيروبي"_s, u"Nairobi"_s, u"كينيا"_s, -1.2921, 36.8219, false, u"nairobi"_s, "Africa/Nairobi"},
        {u"لاغوس"_s, u"Lagos"_s, u"نيجيريا"_s, 6.5244, 3.3792, false, u"lagos"_s, "Africa/Lagos"},
        {u"أبوجا"_s, u"Abuja"_s, u"نيجيريا"_s, 9.0765, 7.3986, false, u"abuja"_s, "Africa/Lagos"},
        {u"داكار"_s, u"Dakar"_s, u"السنغال"_s, 14.7167, -17.4677, false, u"dakar"_s, "Africa/Dakar"},
        {u"لندن"_s, u"London"_s, u"المملكة المتحدة"_s, 51.5074, -0.1278, false, u"london"_s, "Europe/London"},
        {u"برمنغهام"_s, u"Birmingham"_s, u"المملكة المتحدة"_s, 52.4862, -1.8904, false, u"birmingham"_s, "Europe/London"},
        {u"مانشستر"_s, u"Manchester"_s, u"المملكة المتحدة"_s, 53.4808, -2.2426, false, u"manchester"_s, "Europe/London"},
        {u"باريس"_s, u"Paris"_s, u"فرنسا"_s, 48.8566, 2.3522, false, u"paris"_s, "Europe/Paris"},
        {u"برلين"_s, u"Berlin"_s, u"ألمانيا"_s, 52.52, 13.405, false, u"berlin"_s, "Europe/Berlin"},
        {u"أمستردام"_s, u"Amsterdam"_s, u"هولندا"_s, 52.3676, 4.9041, false, u"amsterdam"_s, "Europe/Amsterdam"},
        {u"بروكسل"_s, u"Brussels"_s, u"بلجيكا"_s, 50.8503, 4.3517, false, u"brussels"_s, "Europe/Brussels"},
        {u"روما"_s, u"Rome"_s, u"إيطاليا"_s, 41.9028, 12.4964, false, u"rome"_s, "Europe/Rome"},
        {u"ميلانو"_s, u"Milan"_s, u"إيطاليا"_s, 45.4654, 9.1859, false, u"milan"_s, "Europe/Rome"},
        {u"مدريد"_s, u"Madrid"_s, u"إسبانيا"_s, 40.4168, -3.7038, false, u"madrid"_s, "Europe/Madrid"},
        {u"ستوكهولم"_s, u"Stockholm"_s, u"السويد"_s, 59.3293, 18.0686, false, u"stockholm"_s, "Europe/Stockholm"},
        {u"نيويورك"_s, u"New York"_s, u"الولايات المتحدة"_s, 40.7128, -74.006, false, u"new_york"_s, "America/New_York"},
        {u"واشنطن"_s, u"Washington D.C."_s, u"الولايات المتحدة"_s, 38.9072, -77.0369, false, u"washington_dc"_s, "America/New_York"},
        {u"شيكاغو"_s, u"Chicago"_s, u"الولايات المتحدة"_s, 41.8781, -87.6298, false, u"chicago"_s, "America/Chicago"},
        {u"ديترويت"_s, u"Detroit"_s, u"الولايات المتحدة"_s, 42.3314, -83.0458, false, u"detroit"_s, "America/Detroit"},
        {u"لوس أنجلوس"_s, u"Los Angeles"_s, u"الولايات المتحدة"_s, 34.0522, -118.2437, false, u"los_angeles"_s, "America/Los_Angeles"},
        {u"تورنتو"_s, u"Toronto"_s, u"كندا"_s, 43.6532, -79.3832, false, u"toronto"_s, "America/Toronto"},
        {u"مونتريال"_s, u"Montreal"_s, u"كندا"_s, 45.5017, -73.5673, false, u"montreal"_s, "America/Toronto"},
        {u"سيدني"_s, u"Sydney"_s, u"أستراليا"_s, -33.8688, 151.2093, false, u"sydney"_s, "Australia/Sydney"},
        {u"ملبورن"_s, u"Melbourne"_s, u"أستراليا"_s, -37.8136, 144.9631, false, u"melbourne"_s, "Australia/Melbourne"},
    });
    return cities;
}

// The list keeps its written order for countryCodes, while countryCode builds a hash from the same
// rows, so a country is added in one place only.
const QList<std::pair<QString, QString>>& countryTable()
{
    // A city whose country is absent here gets an empty code, and nearest then leaves it out of
    // any search limited to a country. Names are compared character by character: the row for Oman
    // carries a vowel mark, so its city rows must carry it too.
    static const QList<std::pair<QString, QString>> codes{
        {u"ليبيا"_s, u"LY"_s},
        {u"أستراليا"_s, u"AU"_s},
        {u"ألمانيا"_s, u"DE"_s},
        {u"إسبانيا"_s, u"ES"_s},
        {u"إندونيسيا"_s, u"ID"_s},
        {u"إيران"_s, u"IR"_s},
        {u"إيطاليا"_s, u"IT"_s},
        {u"الأردن"_s, u"JO"_s},
        {u"الإمارات"_s, u"AE"_s},
        {u"البحرين"_s, u"BH"_s},
        {u"الجزائر"_s, u"DZ"_s},
        {u"السعودية"_s, u"SA"_s},
        {u"السنغال"_s, u"SN"_s},
        {u"السودان"_s, u"SD"_s},
        {u"السويد"_s, u"SE"_s},
        {u"الصومال"_s, u"SO"_s},
        {u"العراق"_s, u"IQ"_s},
        {u"الكويت"_s, u"KW"_s},
        {u"المغرب"_s, u"MA"_s},
        {u"المملكة المتحدة"_s, u"GB"_s},
        {u"الولايات المتحدة"_s, u"US"_s},
        {u"اليمن"_s, u"YE"_s},
        {u"باكستان"_s, u"PK"_s},
        {u"بلجيكا"_s, u"BE"_s},
        {u"بنغلاديش"_s, u"BD"_s},
        {u"تركيا"_s, u"TR"_s},
        {u"تونس"_s, u"TN"_s},
        {u"سوريا"_s, u"SY"_s},
        {u"عُمان"_s, u"OM"_s},
        {u"فرنسا"_s, u"FR"_s},
        {u"قطر"_s, u"QA"_s},
        {u"كندا"_s, u"CA"_s},
        {u"كينيا"_s, u"KE"_s},
        {u"لبنان"_s, u"LB"_s},
        {u"ماليزيا"_s, u"MY"_s},
        {u"مصر"_s, u"EG"_s},
        {u"موريتانيا"_s, u"MR"_s},
        {u"نيجيريا"_s, u"NG"_s},
        {u"هولندا"_s, u"NL"_s},
    };
    return codes;
}

} // namespace

// Gives the shared table by reference, without a copy. Whichever lookup comes first builds it and
// checks the zones; C++ runs that initialisation once even when several threads arrive together.
const QList<WorldCity>& WorldCities::all()
{
    return cityTable();
}

// Finds a place by its exact id in a linear walk. Letter case counts: "tripoli" is found and
// "Tripoli" is not. The id need not be the English name in lower case, as Mecca has the id
// "makkah".
std::optional<WorldCity> WorldCities::byId(const QString& id)
{
    for (const WorldCity& city : all()) {
        // The first match wins, so ids have to be unique or a later row could never be reached.
        // The result is a copy, independent of the table.
        if (city.id == id)
            return city;
    }
    // No row stands in for an unknown id; the empty optional is what lets
    // LocationService::platform fall back to the unavailable service.
    return std::nullopt;
}

// Great-circle distance by the haversine formula on a sphere. The order of the two points does not
// matter, and the same point twice gives 0. Tripoli to Benghazi comes to about 652 km.
double WorldCities::distanceKm(GeoPosition a, GeoPosition b)
{
    // The radius sets the unit of the result: one degree of latitude comes to 6371 * pi / 180,
    // about 111.2 km. The trigonometric functions take radians while positions hold degrees, so
    // each angle is multiplied by rad before use.
    constexpr double kEarthKm = 6371.0;
    constexpr double rad = std::numbers::pi / 180.0;
    const double dLat = (b.latitude - a.latitude) * rad;
    // The difference is not wrapped at the date line and need not be, because the squared sine
    // below repeats: between 179 and -179 it is -358 degrees, half of that is -179, and its
    // squared sine equals that of 1 degree.
    const double dLng = (b.longitude - a.longitude) * rad;
    // h is the squared sine of half the angle between the points, from 0 for the same point to 1
    // for opposite ones. The cosines shrink the longitude part away from the equator: at 60
    // degrees north a degree of longitude spans about half as far as at the equator.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                   + std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push the square root a hair above 1 for nearly opposite points, where asin
    // would return NaN; the cap holds the result at half the circumference, about 20015 km.
    return 2 * kEarthKm * std::asin(std::min(1.0, std::sqrt(h)));
}

// Measures each place that passes the country filter and keeps the closest. There is no upper
// limit on the distance, so a position in mid-ocean still gets a city. The result is empty only
// when the given country code has no place in the table. For (32.9, 13.2) without a country the
// answer is Tripoli, about 2 km away; with "TN" it is Tunis, the one Tunisian row.
std::optional<WorldCity> WorldCities::nearest(GeoPosition position, const QString& countryCode)
{
    std::optional<WorldCity> best;
    // This zero is never compared: the empty optional marks that nothing has been found yet, so
    // the first candidate is taken whatever its distance.
    double bestKm = 0;
    for (const WorldCity& city : all()) {
        // The parameter hides the static method of the same name, hence the class qualifier on the
        // call. The comparison is exact and the codes are upper case, so "ly" would match no row.
        // Filtering first also spares the rejected rows the trigonometry.
        if (!countryCode.isEmpty() && WorldCities::countryCode(city.country) != countryCode)
            continue;
        const double km = distanceKm(position, city.position());
        // The strict comparison leaves the earlier row in place when two are equally far. Both
        // variables must change together, or later rows would be measured against another city's
        // distance.
        if (!best || km < bestKm) {
            best = city;
            bestKm = km;
        }
    }
    return best;
}

const QList<std::pair<QString, QString>>& WorldCities::countryCodes()
{
    return countryTable();
}

// Looks the name up in a hash instead of walking the country table, since nearest asks once per
// row when it filters.
QString WorldCities::countryCode(const QString& arabicCountryName)
{
    // The lambda runs once, on the first call, and the hash is const from then on. It is filled
    // from countryTable, so the two cannot disagree; if a name were listed twice, insert would
    // keep the later code.
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> map;
        for (const auto& [name, code] : countryTable())
            map.insert(name, code);
        return map;
    }();
    // A missing name yields a default-constructed QString, so a caller has to test for an empty
    // code.
    return byName.value(arabicCountryName);
}

// Collects places by substring, not by prefix or whole word, in one walk over the table. "TUN"
// finds Zultun before Tunis, since the Libyan rows come first. English country names are not
// stored, so a country is found by its Arabic name only.
QList<WorldCity> WorldCities::matching(const QString& query)
{
    // Every string contains the empty string, so the loop would give the same list; returning
    // early hands back a copy that shares the table's data through Qt's implicit sharing.
    if (query.isEmpty())
        return all();
    const QString lowered = query.toLower();
    QList<WorldCity> found;
    for (const WorldCity& city : all()) {
        // The Arabic fields are compared with the query as typed, because Arabic script has no
        // letter case. A single condition adds a place once even when several fields match, as the
        // Arabic word for Tunisia does with both the name and the country of Tunis.
        if (city.nameAr.contains(query) || city.nameEn.toLower().contains(lowered) || city.country.contains(query))
            found.append(city);
    }
    return found;
}

} // namespace sq
