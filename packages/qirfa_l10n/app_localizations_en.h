/*
 * Declares the concrete table that lookupAppLocalizations returns for English, with the fixed
 * entries left to the base class.
 */
#pragma once

#include "packages/qirfa_l10n/app_localizations.h"

namespace sq {

// The English table, reached only when a caller asks for English.
class AppLocalizationsEn final : public AppLocalizations
{
    Q_OBJECT

public:
    // Needs no arguments, since the shared creation code builds either table in the same way.
    AppLocalizationsEn();

    QString onboardingStepOf(const QString& step, const QString& count) const override;
    QString onboardingCitySet(const QString& city) const override;
    QString reminderAyahTitle(const QString& surahName, const QString& ayahNumber) const override;
    QString reminderInactivityBody(const QString& daysPhrase, const QString& page) const override;
    QString reminderKhatmaToday(const QString& planTitle, const QString& portion) const override;
    QString reminderKhatmaUnfinished(const QString& planTitle) const override;
    // Tells only 1 from the other counts, so it shares no plural logic with the Arabic override.
    QString notifDays(int count, const QString& countText) const override;
};

} // namespace sq
