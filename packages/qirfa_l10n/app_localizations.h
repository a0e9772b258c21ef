/*
 * Splits the interface texts into two kinds. Entries without arguments sit in an AppTexts
 * aggregate and are read by non-virtual getters, which QML sees as constant properties. Entries
 * with arguments are pure virtual invokable methods, because word order and plural forms depend on
 * the language. A derived table supplies its name and aggregate through the protected constructor
 * and overrides the second kind, and callers obtain a table by const reference from
 * lookupAppLocalizations. Constant properties send no change signal, so switching language means
 * using the other table, not altering one.
 */
#pragma once

// The shared interface string tables: the onboarding screen, the shell's navigation labels,
// the settings title and the texts of scheduled reminders. Most screens hold their own
// Arabic texts. Numbers placed in an entry come already written with the application's
// numerals (formatNumerals), as do the day counts given to notifDays.

#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

// A forward declaration is enough because this header only refers to AppTexts by reference. The
// full definition stays in an internal header, included by the source files that read or fill the
// fields.
struct AppTexts;

// One table per language; both hold every entry. Tables are process-wide and immutable.
class AppLocalizations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the tables come from AppL10n.strings")
    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    // Onboarding screen: steps, buttons and the location step.
    Q_PROPERTY(QString onboardingMushafTitle READ onboardingMushafTitle CONSTANT)
    Q_PROPERTY(QString onboardingMushafBody READ onboardingMushafBody CONSTANT)
    Q_PROPERTY(QString onboardingOriginalText READ onboardingOriginalText CONSTANT)
    Q_PROPERTY(QString onboardingBookmarksNotes READ onboardingBookmarksNotes CONSTANT)
    Q_PROPERTY(QString onboardingAyahTitle READ onboardingAyahTitle CONSTANT)
    Q_PROPERTY(QString onboardingLongPressTitle READ onboardingLongPressTitle CONSTANT)
    Q_PROPERTY(QString onboardingLongPressBody READ onboardingLongPressBody CONSTANT)
    Q_PROPERTY(QString onboardingRightClickTitle READ onboardingRightClickTitle CONSTANT)
    Q_PROPERTY(QString onboardingRightClickBody READ onboardingRightClickBody CONSTANT)
    Q_PROPERTY(QString onboardingTafsirIrabTranslation READ onboardingTafsirIrabTranslation CONSTANT)
    Q_PROPERTY(QString onboardingAsbabListening READ onboardingAsbabListening CONSTANT)
    Q_PROPERTY(QString onboardingStudyTitle READ onboardingStudyTitle CONSTANT)
    Q_PROPERTY(QString onboardingStudyHeadline READ onboardingStudyHeadline CONSTANT)
    Q_PROPERTY(QString onboardingStudyBody READ onboardingStudyBody CONSTANT)
    Q_PROPERTY(QString onboardingQuranicSciences READ onboardingQuranicSciences CONSTANT)
    Q_PROPERTY(QString onboardingQalunRecitations READ onboardingQalunRecitations CONSTANT)
    Q_PROPERTY(QString onboardingLocationTitle READ onboardingLocationTitle CONSTANT)
    Q_PROPERTY(QString onboardingLocationHeadline READ onboardingLocationHeadline CONSTANT)
    Q_PROPERTY(QString onboardingLocationBody READ onboardingLocationBody CONSTANT)
    Q_PROPERTY(QString onboardingPrayerTimesQibla READ onboardingPrayerTimesQibla CONSTANT)
    Q_PROPERTY(QString onboardingChooseCityYourself READ onboardingChooseCityYourself CONSTANT)
    Q_PROPERTY(QString onboardingSkip READ onboardingSkip CONSTANT)
    Q_PROPERTY(QString onboardingNext READ onboardingNext CONSTANT)
    Q_PROPERTY(QString onboardingStart READ onboardingStart CONSTANT)
    Q_PROPERTY(QString onboardingTurnOn READ onboardingTurnOn CONSTANT)
    Q_PROPERTY(QString onboardingLater READ onboardingLater CONSTANT)
    Q_PROPERTY(QString onboardingLocateMe READ onboardingLocateMe CONSTANT)
    Q_PROPERTY(QString onboardingChooseMyself READ onboardingChooseMyself CONSTANT)
    Q_PROPERTY(QString onboardingLocating READ onboardingLocating CONSTANT)
    Q_PROPERTY(QString onboardingNotificationsOn READ onboardingNotificationsOn CONSTANT)
    Q_PROPERTY(QString onboardingNotificationsLater READ onboardingNotificationsLater CONSTANT)
    Q_PROPERTY(QString onboardingCityFoundAutomatically READ onboardingCityFoundAutomatically CONSTANT)
    Q_PROPERTY(QString onboardingCityManual READ onboardingCityManual CONSTANT)
    Q_PROPERTY(QString onboardingLocationFoundAutomatically READ onboardingLocationFoundAutomatically CONSTANT)
    Q_PROPERTY(QString onboardingFindingNearestCity READ onboardingFindingNearestCity CONSTANT)
    Q_PROPERTY(QString onboardingFindingNearestCityStatus READ onboardingFindingNearestCityStatus CONSTANT)
    Q_PROPERTY(QString onboardingTakingLongerStillTrying READ onboardingTakingLongerStillTrying CONSTANT)
    Q_PROPERTY(QString onboardingTakingLonger READ onboardingTakingLonger CONSTANT)
    Q_PROPERTY(QString onboardingLocationServicesOff READ onboardingLocationServicesOff CONSTANT)
    Q_PROPERTY(QString onboardingLocationServicesOffStatus READ onboardingLocationServicesOffStatus CONSTANT)
    Q_PROPERTY(QString onboardingLocationPermissionDenied READ onboardingLocationPermissionDenied CONSTANT)
    Q_PROPERTY(QString onboardingPermissionDeniedSettings READ onboardingPermissionDeniedSettings CONSTANT)
    Q_PROPERTY(QString onboardingCityNotFound READ onboardingCityNotFound CONSTANT)
    Q_PROPERTY(QString onboardingChooseCityInSettings READ onboardingChooseCityInSettings CONSTANT)
    // Navigation: the shell's tabs, sidebar and bottom bar, and the settings title.
    Q_PROPERTY(QString navMushaf READ navMushaf CONSTANT)
    Q_PROPERTY(QString navStudy READ navStudy CONSTANT)
    Q_PROPERTY(QString navReciters READ navReciters CONSTANT)
    Q_PROPERTY(QString navSaved READ navSaved CONSTANT)
    Q_PROPERTY(QString navSettings READ navSettings CONSTANT)
    // Reminders.
    Q_PROPERTY(QString reminderDailyPage READ reminderDailyPage CONSTANT)
    Q_PROPERTY(QString reminderKhatmaTitle READ reminderKhatmaTitle CONSTANT)
    Q_PROPERTY(QString reminderFridayTitle READ reminderFridayTitle CONSTANT)
    Q_PROPERTY(QString reminderFridayBody READ reminderFridayBody CONSTANT)
    Q_PROPERTY(QString reminderAyahOfDayTitle READ reminderAyahOfDayTitle CONSTANT)
    Q_PROPERTY(QString reminderComeBackTitle READ reminderComeBackTitle CONSTANT)

public:
    // "ar" or "en".
    QString localeName() const { return m_localeName; }

    // These getters are the READ functions of the properties above, so the spelling must match in
    // both places. They are not virtual: a language changes a fixed text through its AppTexts, not
    // by overriding the getter.
    QString onboardingMushafTitle() const;
    QString onboardingMushafBody() const;
    QString onboardingOriginalText() const;
    QString onboardingBookmarksNotes() const;
    QString onboardingAyahTitle() const;
    QString onboardingLongPressTitle() const;
    QString onboardingLongPressBody() const;
    // The right-click pair says the same as the long-press pair above, worded for a mouse instead
    // of touch. The table holds both and does not choose; that is left to whoever reads it.
    QString onboardingRightClickTitle() const;
    QString onboardingRightClickBody() const;
    QString onboardingTafsirIrabTranslation() const;
    QString onboardingAsbabListening() const;
    QString onboardingStudyTitle() const;
    QString onboardingStudyHeadline() const;
    QString onboardingStudyBody() const;
    QString onboardingQuranicSciences() const;
    QString onboardingQalunRecitations() const;
    QString onboardingLocationTitle() const;
    QString onboardingLocationHeadline() const;
    QString onboardingLocationBody() const;
    QString onboardingPrayerTimesQibla() const;
    QString onboardingChooseCityYourself() const;
    QString onboardingSkip() const;
    QString onboardingNext() const;
    QString onboardingStart() const;
    QString onboardingTurnOn() const;
    QString onboardingLater() const;
    QString onboardingLocateMe() const;
    QString onboardingChooseMyself() const;
    // From here to onboardingChooseCityInSettings come the short states and outcomes of the
    // notification and location choices. They are finished sentences or labels with nothing to
    // insert; the one outcome that names a city is onboardingCitySet.
    QString onboardingLocating() const;
    QString onboardingNotificationsOn() const;
    QString onboardingNotificationsLater() const;
    QString onboardingCityFoundAutomatically() const;
    QString onboardingCityManual() const;
    QString onboardingLocationFoundAutomatically() const;
    QString onboardingFindingNearestCity() const;
    // Shorter in Arabic than onboardingFindingNearestCity, which adds "for you". In English both
    // read the same, so a mix-up between the two shows only in Arabic.
    QString onboardingFindingNearestCityStatus() const;
    // Differs from onboardingTakingLonger by promising that the search goes on, so it suits only a
    // search that is still running.
    QString onboardingTakingLongerStillTrying() const;
    QString onboardingTakingLonger() const;
    QString onboardingLocationServicesOff() const;
    // The same words as onboardingLocationServicesOff but without the closing full stop, in both
    // languages. Keep that difference when editing either one.
    QString onboardingLocationServicesOffStatus() const;
    QString onboardingLocationPermissionDenied() const;
    // Unlike onboardingLocationPermissionDenied, this one also tells the user that the choice can
    // be changed in the settings, and it has no closing full stop.
    QString onboardingPermissionDeniedSettings() const;
    QString onboardingCityNotFound() const;
    QString onboardingChooseCityInSettings() const;
    // The navigation labels are short, and a label need not equal the onboarding text on the same
    // subject: in English navMushaf is "Mushaf" while onboardingMushafTitle is "The mushaf".
    QString navMushaf() const;
    QString navStudy() const;
    QString navReciters() const;
    QString navSaved() const;
    QString navSettings() const;
    // Fixed reminder texts. The reminder methods further down take arguments and return whole
    // sentences, so a caller should not join these entries with values of its own: the order of
    // the parts differs between languages.
    QString reminderDailyPage() const;
    QString reminderKhatmaTitle() const;
    QString reminderFridayTitle() const;
    QString reminderFridayBody() const;
    QString reminderAyahOfDayTitle() const;
    QString reminderComeBackTitle() const;

    // "Step <step> of <count>".
    Q_INVOKABLE virtual QString onboardingStepOf(const QString& step, const QString& count) const = 0;
    // "City set: <city>".
    Q_INVOKABLE virtual QString onboardingCitySet(const QString& city) const = 0;
    // "Surah <name>, ayah <number>".
    Q_INVOKABLE virtual QString reminderAyahTitle(const QString& surahName, const QString& ayahNumber) const = 0;
    // "<days phrase> since you last read; you stopped at page <page>. ..."; the phrase is notifDays'.
    Q_INVOKABLE virtual QString reminderInactivityBody(const QString& daysPhrase, const QString& page) const = 0;
    // "Today's reading from <plan>: <portion>."
    Q_INVOKABLE virtual QString reminderKhatmaToday(const QString& planTitle, const QString& portion) const = 0;
    // "You have not finished today's reading from <plan> yet."
    Q_INVOKABLE virtual QString reminderKhatmaUnfinished(const QString& planTitle) const = 0;
    // A count of days: `count` decides the form, `countText` is the count as shown.
    Q_INVOKABLE virtual QString notifDays(int count, const QString& countText) const = 0;

protected:
    // Protected, since only a language class can supply both parts. It takes no QObject parent, so
    // a table starts without one, which the move to the application's thread depends on. The
    // aggregate behind texts must live as long as the table.
    AppLocalizations(QString localeName, const AppTexts& texts);

private:
    // Wraps one entry in a QString without copying it. It is static because it needs nothing from
    // the table but the view passed in, and it is the common path of the fixed-text getters.
    static QString text(QStringView entry);

    // Set once by the constructor and const from then on, which is what allows localeName to be
    // declared a CONSTANT property.
    const QString m_localeName;
    // Not owned. Being a reference, it cannot be pointed at another aggregate later, so a table
    // keeps the language it was built with for its whole life.
    const AppTexts& m_texts;
};

// The table of a locale's language: Arabic for "ar", English for "en" (deprecated codes read
// as their current ones). Any other language throws std::invalid_argument naming the locale.
const AppLocalizations& lookupAppLocalizations(const QLocale& locale);

} // namespace sq
