/*
 * Carries the wording of one language as a flat aggregate of string views, one field for each text
 * that takes no arguments. A view owns no characters, so whatever text a field is set from must
 * outlive the struct. A field left out of an initialiser is a null view, which reads as an empty
 * text. The fields share one type, so two texts given in swapped order still compile.
 */
#pragma once

#include <QtCore/QStringView>

namespace sq {

// The plain texts of one language's table, in the order of AppLocalizations' properties.
struct AppTexts
{
    // Onboarding screen: steps, buttons and the location step.
    QStringView onboardingMushafTitle;
    QStringView onboardingMushafBody;
    QStringView onboardingOriginalText;
    QStringView onboardingBookmarksNotes;
    QStringView onboardingAyahTitle;
    QStringView onboardingLongPressTitle;
    QStringView onboardingLongPressBody;
    QStringView onboardingRightClickTitle;
    QStringView onboardingRightClickBody;
    QStringView onboardingTafsirIrabTranslation;
    QStringView onboardingAsbabListening;
    QStringView onboardingStudyTitle;
    QStringView onboardingStudyHeadline;
    QStringView onboardingStudyBody;
    QStringView onboardingQuranicSciences;
    QStringView onboardingQalunRecitations;
    QStringView onboardingLocationTitle;
    QStringView onboardingLocationHeadline;
    QStringView onboardingLocationBody;
    QStringView onboardingPrayerTimesQibla;
    QStringView onboardingChooseCityYourself;
    QStringView onboardingSkip;
    QStringView onboardingNext;
    QStringView onboardingStart;
    QStringView onboardingTurnOn;
    QStringView onboardingLater;
    QStringView onboardingLocateMe;
    QStringView onboardingChooseMyself;
    QStringView onboardingLocating;
    QStringView onboardingNotificationsOn;
    QStringView onboardingNotificationsLater;
    QStringView onboardingCityFoundAutomatically;
    QStringView onboardingCityManual;
    QStringView onboardingLocationFoundAutomatically;
    QStringView onboardingFindingNearestCity;
    // Kept apart from the entry above although both read the same in English: the Arabic of the
    // status line is shorter, so one field can't serve both places.
    QStringView onboardingFindingNearestCityStatus;
    QStringView onboardingTakingLongerStillTrying;
    QStringView onboardingTakingLonger;
    QStringView onboardingLocationServicesOff;
    // The same sentence as the entry above without its closing full stop, in both languages; a
    // change of wording has to be made in both.
    QStringView onboardingLocationServicesOffStatus;
    QStringView onboardingLocationPermissionDenied;
    QStringView onboardingPermissionDeniedSettings;
    QStringView onboardingCityNotFound;
    QStringView onboardingChooseCityInSettings;
    // Navigation: the shell's tabs, sidebar and bottom bar, and the settings title.
    QStringView navMushaf;
    QStringView navStudy;
    QStringView navReciters;
    QStringView navSaved;
    QStringView navSettings;
    // Reminders.
    QStringView reminderDailyPage;
    QStringView reminderKhatmaTitle;
    QStringView reminderFridayTitle;
    QStringView reminderFridayBody;
    QStringView reminderAyahOfDayTitle;
    QStringView reminderComeBackTitle;
};

} // namespace sq
