/*
 * Supplies the English wording in the same two parts as the Arabic table: a constant aggregate for
 * the fixed entries and methods that build the sentences with arguments. Values are placed as
 * given between literal pieces that carry their own spaces and punctuation. notifDays yields the
 * phrase that reminderInactivityBody takes as its first argument. Nothing is cached or changed
 * between calls.
 */
#include "packages/qirfa_l10n/app_localizations_en.h"

#include "packages/qirfa_l10n/internal/app_texts.h"

namespace sq {
namespace {

// The designators must keep the declaration order of AppTexts, as in the Arabic table. C++ does
// not demand that every field be named, so do not count on the compiler to report a forgotten
// entry; compare the two tables when adding one.
constexpr AppTexts kEnglish{
    .onboardingMushafTitle = u"The mushaf",
    .onboardingMushafBody = u"The Libyan mushaf, riwāyah of Qālūn from Nāfiʿ, made for phone and iPad.",
    .onboardingOriginalText = u"The original printed text",
    .onboardingBookmarksNotes = u"Bookmarks and notes",
    .onboardingAyahTitle = u"The ayah",
    .onboardingLongPressTitle = u"Press and hold an ayah",
    .onboardingLongPressBody = u"A long press opens its tafsir, iʿrāb, translation, asbāb al-nuzūl and audio.",
    .onboardingRightClickTitle = u"Right-click an ayah",
    .onboardingRightClickBody = u"A right click opens its tafsir, iʿrāb, translation, asbāb al-nuzūl and audio.",
    .onboardingTafsirIrabTranslation = u"Tafsir, iʿrāb and translation",
    .onboardingAsbabListening = u"Asbāb al-nuzūl and listening",
    .onboardingStudyTitle = u"Study and recitation",
    .onboardingStudyHeadline = u"Quranic sciences and recitations",
    .onboardingStudyBody = u"Tafsir, iʿrāb, similar ayahs and asbāb al-nuzūl, with Qālūn recitations.",
    .onboardingQuranicSciences = u"Quranic sciences",
    .onboardingQalunRecitations = u"Qālūn recitations",
    .onboardingLocationTitle = u"Location",
    .onboardingLocationHeadline = u"Your location",
    .onboardingLocationBody = u"Optional: for prayer times and the qibla. You can pick the city in Settings.",
    .onboardingPrayerTimesQibla = u"Prayer times and the qibla",
    .onboardingChooseCityYourself = u"Or choose your city yourself",
    .onboardingSkip = u"Skip",
    .onboardingNext = u"Next",
    .onboardingStart = u"Start",
    .onboardingTurnOn = u"Turn on",
    .onboardingLater = u"Later",
    .onboardingLocateMe = u"Locate me",
    .onboardingChooseMyself = u"Choose myself",
    .onboardingLocating = u"Locating",
    .onboardingNotificationsOn = u"Notifications are on",
    .onboardingNotificationsLater = u"You can turn them on later",
    .onboardingCityFoundAutomatically = u"City found automatically",
    .onboardingCityManual = u"You'll choose the city yourself",
    .onboardingLocationFoundAutomatically = u"Location found automatically",
    .onboardingFindingNearestCity = u"Looking for the nearest city…",
    .onboardingFindingNearestCityStatus = u"Looking for the nearest city…",
    .onboardingTakingLongerStillTrying = u"This is taking longer than usual. Still trying.",
    .onboardingTakingLonger = u"This is taking longer than usual.",
    .onboardingLocationServicesOff = u"Location Services are off on this device.",
    .onboardingLocationServicesOffStatus = u"Location Services are off on this device",
    .onboardingLocationPermissionDenied = u"Location permission was not given.",
    .onboardingPermissionDeniedSettings = u"Permission not given. You can change it in Settings",
    .onboardingCityNotFound = u"We couldn't find the city right now. You can choose it yourself.",
    .onboardingChooseCityInSettings = u"You can choose the city in Settings.",
    .navMushaf = u"Mushaf",
    .navStudy = u"Study",
    .navReciters = u"Reciters",
    .navSaved = u"Saved",
    .navSettings = u"Settings",
    .reminderDailyPage = u"One page a day is enough to stay with the Quran.",
    .reminderKhatmaTitle = u"Your daily reading",
    .reminderFridayTitle = u"Friday reminder",
    .reminderFridayBody = u"Surat Al-Kahf on Friday.",
    .reminderAyahOfDayTitle = u"Ayah of the day",
    .reminderComeBackTitle = u"Back to the Quran",
};

} // namespace

// The name given here is what localeName() reports. It matches the code lookupAppLocalizations
// tests for, so keep the two the same.
AppLocalizationsEn::AppLocalizationsEn() : AppLocalizations(QStringLiteral("en"), kEnglish) {}

QString AppLocalizationsEn::onboardingStepOf(const QString& step, const QString& count) const
{
    // Step "2" and count "4" give "Step 2 of 4". Both are strings, so no number formatting happens
    // here.
    return QStringLiteral("Step ") + step + QStringLiteral(" of ") + count;
}

QString AppLocalizationsEn::onboardingCitySet(const QString& city) const
{
    // city ends the sentence and no full stop follows it, the same as in Arabic.
    return QStringLiteral("City set: ") + city;
}

QString AppLocalizationsEn::reminderAyahTitle(const QString& surahName, const QString& ayahNumber) const
{
    // The word "Surah" is added here, so surahName should be the bare name: "Al-Kahf" and "10"
    // give "Surah Al-Kahf, ayah 10".
    return QStringLiteral("Surah ") + surahName + QStringLiteral(", ayah ") + ayahNumber;
}

QString AppLocalizationsEn::reminderInactivityBody(const QString& daysPhrase, const QString& page) const
{
    // The day phrase opens the sentence here, whereas in Arabic it follows a verb; this is why the
    // whole sentence is built per language. "3 days" and "12" give "3 days since you last read;
    // you stopped at page 12." and then the closing sentence.
    return daysPhrase + QStringLiteral(" since you last read; you stopped at page ") + page
        + QStringLiteral(". One page is enough to come back.");
}

QString AppLocalizationsEn::reminderKhatmaToday(const QString& planTitle, const QString& portion) const
{
    // The straight quotes around the plan title are escaped inside the literals. The final full
    // stop is added here, so portion should come without one.
    return QStringLiteral("Today's reading from \"") + planTitle + QStringLiteral("\": ") + portion + QStringLiteral(".");
}

QString AppLocalizationsEn::reminderKhatmaUnfinished(const QString& planTitle) const
{
    // The title sits in the middle of the sentence, so it should be passed without quotes or
    // closing punctuation of its own.
    return QStringLiteral("You have not finished today's reading from \"") + planTitle + QStringLiteral("\" yet.");
}

// English needs just two forms, so the full value of count is compared and not its last digits: 1
// gives "1 day", while 0, 21 and 101 take "days".
QString AppLocalizationsEn::notifDays(int count, const QString& countText) const
{
    // Unlike the Arabic version, countText appears for every count, 1 included. The leading space
    // in each literal separates it from the noun.
    return countText + (count == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

} // namespace sq
