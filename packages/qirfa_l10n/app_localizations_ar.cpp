/*
 * Supplies the Arabic wording: a constant aggregate for the fixed entries, and methods that join
 * literal pieces with the caller's arguments for the rest. The arguments are inserted exactly as
 * given, so numerals must already be in their displayed form. notifDays picks the grammatical form
 * for a number of days, and its result is the phrase reminderInactivityBody expects. The methods
 * keep no state and depend only on their arguments.
 */
#include "packages/qirfa_l10n/app_localizations_ar.h"

#include "packages/qirfa_l10n/internal/app_texts.h"

#include <cstdlib>

namespace sq {
namespace {

// Designated initialisers must follow the order in which AppTexts declares its fields, so an entry
// moved there has to be moved here too. Being constexpr, the aggregate is ready before any code
// runs and can be used by a table created early.
constexpr AppTexts kArabic{
    .onboardingMushafTitle = u"المصحف",
    .onboardingMushafBody = u"صفحات المصحف الليبي برواية قالون عن نافع، مُهيَّأة للقراءة على الهاتف والآيباد.",
    .onboardingOriginalText = u"نص المصحف الأصلي",
    .onboardingBookmarksNotes = u"علامات حفظ وملاحظات",
    .onboardingAyahTitle = u"الآية",
    .onboardingLongPressTitle = u"اضغط مطوّلًا على الآية",
    .onboardingLongPressBody = u"ضغطة مطوّلة على الآية تفتح تفسيرها وإعرابها وترجمتها وأسباب نزولها، والاستماع إليها، دون مغادرة الصفحة.",
    .onboardingRightClickTitle = u"انقر الآية بالزر الأيمن",
    .onboardingRightClickBody = u"نقرة بالزر الأيمن على الآية تفتح تفسيرها وإعرابها وترجمتها وأسباب نزولها، والاستماع إليها، دون مغادرة الصفحة.",
    .onboardingTafsirIrabTranslation = u"تفسير وإعراب وترجمة",
    .onboardingAsbabListening = u"أسباب النزول والاستماع",
    .onboardingStudyTitle = u"الدراسة والتلاوة",
    .onboardingStudyHeadline = u"علوم القرآن وتلاواته",
    .onboardingStudyBody = u"التفسير والإعراب والمتشابهات وأسباب النزول في مكان واحد، وتلاوات قالون لعدة قراء.",
    .onboardingQuranicSciences = u"علوم القرآن",
    .onboardingQalunRecitations = u"تلاوات قالون",
    .onboardingLocationTitle = u"إعداد الموقع",
    .onboardingLocationHeadline = u"تحديد موقعك",
    .onboardingLocationBody = u"الموقع اختياري، ويُستخدم لحساب مواقيت الصلاة واتجاه القبلة. يمكن اختيار المدينة يدوياً من الإعدادات في أي وقت.",
    .onboardingPrayerTimesQibla = u"مواقيت الصلاة والقبلة",
    .onboardingChooseCityYourself = u"أو اختر مدينتك يدوياً",
    .onboardingSkip = u"تخطّي",
    .onboardingNext = u"التالي",
    .onboardingStart = u"ابدأ",
    .onboardingTurnOn = u"تفعيل",
    .onboardingLater = u"لاحقاً",
    .onboardingLocateMe = u"تحديد تلقائي",
    .onboardingChooseMyself = u"اختيار يدوي",
    .onboardingLocating = u"جارٍ التحديد",
    .onboardingNotificationsOn = u"تم تفعيل الإشعارات",
    .onboardingNotificationsLater = u"يمكن تفعيلها لاحقاً",
    .onboardingCityFoundAutomatically = u"تم تحديد المدينة تلقائياً",
    .onboardingCityManual = u"ستختار المدينة يدوياً",
    .onboardingLocationFoundAutomatically = u"تم تحديد الموقع تلقائياً",
    .onboardingFindingNearestCity = u"نبحث عن أقرب مدينة لك...",
    .onboardingFindingNearestCityStatus = u"نبحث عن أقرب مدينة...",
    .onboardingTakingLongerStillTrying = u"استغرق الأمر أكثر من المعتاد، ما زلنا نحاول.",
    .onboardingTakingLonger = u"استغرق الأمر أكثر من المعتاد.",
    .onboardingLocationServicesOff = u"خدمة الموقع متوقفة على الجهاز.",
    .onboardingLocationServicesOffStatus = u"خدمة الموقع متوقفة على الجهاز",
    .onboardingLocationPermissionDenied = u"لم يتم منح إذن الموقع.",
    .onboardingPermissionDeniedSettings = u"لم يتم منح الإذن، يمكن تغييره من الإعدادات",
    .onboardingCityNotFound = u"تعذر تحديد المدينة الآن، يمكنك اختيارها يدوياً.",
    .onboardingChooseCityInSettings = u"يمكنك اختيار المدينة من الإعدادات.",
    .navMushaf = u"المصحف",
    .navStudy = u"أدوات الدراسة",
    .navReciters = u"القراء",
    .navSaved = u"المحفوظات",
    .navSettings = u"الإعدادات",
    .reminderDailyPage = u"صفحة واحدة في اليوم تكفي لتبقى مع القرآن.",
    .reminderKhatmaTitle = u"وردك اليوم",
    .reminderFridayTitle = u"تذكير الجمعة",
    .reminderFridayBody = u"سورة الكهف في يوم الجمعة.",
    .reminderAyahOfDayTitle = u"آية اليوم",
    .reminderComeBackTitle = u"عودة إلى القرآن",
};

} // namespace

// Passes kArabic by reference; the base keeps that reference and reads the fixed entries from it.
AppLocalizationsAr::AppLocalizationsAr() : AppLocalizations(QStringLiteral("ar"), kArabic) {}

QString AppLocalizationsAr::onboardingStepOf(const QString& step, const QString& count) const
{
    // The spaces around the values belong to the literals, so callers pass bare values: "2" and
    // "4" give "الخطوة 2 من 4".
    return QStringLiteral("الخطوة ") + step + QStringLiteral(" من ") + count;
}

QString AppLocalizationsAr::onboardingCitySet(const QString& city) const
{
    return QStringLiteral("تم ضبط المدينة: ") + city;
}

QString AppLocalizationsAr::reminderAyahTitle(const QString& surahName, const QString& ayahNumber) const
{
    // The Arabic comma and the space after it are part of the literal. The surah name should come
    // without the word "سورة", which is added here.
    return QStringLiteral("سورة ") + surahName + QStringLiteral("، الآية ") + ayahNumber;
}

QString AppLocalizationsAr::reminderInactivityBody(const QString& daysPhrase, const QString& page) const
{
    // daysPhrase is the subject of the opening verb, so it has to be a complete phrase with its
    // noun, such as "5 أيام", and not a bare number.
    return QStringLiteral("مضى ") + daysPhrase + QStringLiteral(" على آخر قراءة لك، ووقفت عند الصفحة ") + page
        + QStringLiteral(". صفحة واحدة تكفي لتعود.");
}

QString AppLocalizationsAr::reminderKhatmaToday(const QString& planTitle, const QString& portion) const
{
    // The plan title is set in guillemets and the full stop is added here, so portion should not
    // end with one of its own.
    return QStringLiteral("قراءة اليوم من «") + planTitle + QStringLiteral("»: ") + portion + QStringLiteral(".");
}

QString AppLocalizationsAr::reminderKhatmaUnfinished(const QString& planTitle) const
{
    return QStringLiteral("لم تُكمل قراءة اليوم من «") + planTitle + QStringLiteral("» بعد.");
}

// count chooses the form while countText is what the reader sees, so the digits can be in any
// script without affecting the grammar. For 1 and 2 the word itself carries the number and
// countText is not used; other counts, 0 included, show it.
QString AppLocalizationsAr::notifDays(int count, const QString& countText) const
{
    // The Arabic plural categories (CLDR), with 0, 1 and 2 spelt out first.
    if (count == 1)
        return QStringLiteral("يوم واحد");
    // The dual is in the nominative, which fits reminderInactivityBody, where the phrase is the
    // subject of the verb.
    if (count == 2)
        return QStringLiteral("يومان");
    // Only the last two digits matter: 103 gives 3 and takes the plural, as 3 does. Taking the
    // remainder before abs keeps the value within -99 to 99, so even the smallest int cannot
    // overflow.
    const int r = std::abs(count % 100);
    if (r >= 3 && r <= 10)
        return countText + QStringLiteral(" أيام");
    // Covers remainders 11 to 99, which take the singular accusative: 11, 25 and 111 all end here.
    if (r >= 11)
        return countText + QStringLiteral(" يومًا");
    // Remainders 0, 1 and 2 are left, as with 0, 100, 101 and 102. Plain 1 and 2 have already
    // returned above.
    return countText + QStringLiteral(" يوم");
}

} // namespace sq
