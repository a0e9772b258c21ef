/*
 * Declares the concrete table that lookupAppLocalizations returns for Arabic, adding to the base
 * only the sentences that take arguments.
 */
#pragma once

#include "packages/qirfa_l10n/app_localizations.h"

namespace sq {

// The Arabic table: the interface language.
class AppLocalizationsAr final : public AppLocalizations
{
    Q_OBJECT

public:
    // Must stay callable without arguments, because the table is created with a plain new on first
    // lookup.
    AppLocalizationsAr();

    QString onboardingStepOf(const QString& step, const QString& count) const override;
    QString onboardingCitySet(const QString& city) const override;
    QString reminderAyahTitle(const QString& surahName, const QString& ayahNumber) const override;
    QString reminderInactivityBody(const QString& daysPhrase, const QString& page) const override;
    QString reminderKhatmaToday(const QString& planTitle, const QString& portion) const override;
    QString reminderKhatmaUnfinished(const QString& planTitle) const override;
    // Reads only the last two digits of count once 1 and 2 are handled.
    QString notifDays(int count, const QString& countText) const override;
};

} // namespace sq
