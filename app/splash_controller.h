#pragma once

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class MushafPalette;
class PreferenceStore;

// The page the splash screen warms: the stored last page (1 when absent), clamped to 1..602.
int splashWarmUpPage(std::optional<qint64> storedLastPage);

// The splash screen's routine. On creation it asks for a callback after the first frame
// (firstFrame starts the fade-in), checks whether onboarding is done, starts a one-second
// timer and the warm-up of the last page read (never awaited), then waits for the check and
// the timer and, while the screen still exists, opens "/" (onboarding done) or
// "/onboarding" as the only route. Onboarding counts as done when "onboarding_complete" is
// set, or when the onboarding marker file exists (which then sets it); the result is noted
// for the what's-new notices. The warm-up ignores every failure.
class SplashController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QUrl iconSource READ iconSource CONSTANT)
    Q_PROPERTY(bool finished READ finished NOTIFY navigated)

public:
    static constexpr int kMinimumShowMs = 1000;
    static constexpr auto kOnboardingCompleteKey = "onboarding_complete";
    static constexpr auto kLastPageKey = "quran_last_page";
    static constexpr auto kIconAsset = "assets/images/app_icon.png";

    struct Services
    {
        std::function<QFuture<PreferenceStore*>()> preferences;
        std::function<QFuture<bool>()> onboardingMarker;
        // Gives the page priority and warms its picture.
        std::function<QFuture<void>(int page, const QString& asset, const MushafPalette& palette)> warmPage;
        // Opens a route as the only one.
        std::function<void(const QString& route)> navigate;
        Clock* clock = nullptr;
    };
    // What a new controller uses; null fields take the application's own.
    static void setServicesForTesting(Services services);

    explicit SplashController(QObject* parent = nullptr);

    QUrl iconSource() const;
    bool finished() const { return m_finished; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void firstFrame();
    void navigated(const QString& route);

private:
    QFuture<bool> checkOnboarding();
    void warmUp();

    Services m_services;
    bool m_finished = false;
};

} // namespace sq
