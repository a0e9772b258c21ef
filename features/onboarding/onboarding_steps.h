#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

enum class OnboardingAction { None, Location };

// One onboarding step, with its texts in the chosen language.
struct OnboardingStep
{
    int icon = 0; // Font Awesome code point
    bool regularIcon = false;
    QString title;
    std::optional<QString> desktopTitle;
    QString subtitle;
    std::optional<QString> desktopSubtitle;
    QString kicker;
    QStringList points;
    OnboardingAction action = OnboardingAction::None;
    QString image; // phone preview, before the image set is put in

    QString shownTitle(bool desktop) const { return desktop && desktopTitle ? *desktopTitle : title; }
    QString shownSubtitle(bool desktop) const { return desktop && desktopSubtitle ? *desktopSubtitle : subtitle; }
    // The image path with "/tablet/" between its folder and its file name.
    QString tabletImage() const;
    bool hasTabletImage() const;
    QVariantMap toVariant(bool desktop) const;
};

// The four steps, English only when `english`.
QList<OnboardingStep> buildOnboardingSteps(bool english);

// The image set the previews are read from ("plain"): inserted after "assets/images/onboarding/".
QString onboardingAsset(const QString& path);

} // namespace sq
