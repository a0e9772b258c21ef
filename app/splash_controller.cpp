/*
 * Chooses the route that follows the splash screen and warms a page picture meanwhile. The
 * constructor settles which services to use, and componentComplete starts all the work on them.
 * The onboarding check and the minimum-time timer meet in one shared record, and whichever ends
 * last triggers the navigation. The check asks the preferences first and the marker file only if
 * they do not say yes. The warm-up is a separate chain of futures that holds no pointer to the
 * controller.
 */
#include "app/splash_controller.h"

#include "app/app_routes.h"
#include "core/assets/asset_bundle.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "core/settings/settings_controller.h"
#include "features/support/app_whats_new.h"
#include "features/onboarding/onboarding_marker.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QPromise>

#include <algorithm>
#include <memory>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kLastPage = 602;

SplashController::Services& testServices()
{
    // Built on first use with null fields, so until a test sets something the application's
    // services apply.
    static SplashController::Services services;
    return services;
}

SplashController::Services applicationServices()
{
    SplashController::Services s;
    s.preferences = &Preferences::ready;
    s.onboardingMarker = &OnboardingMarker::exists;
    s.warmPage = [](int page, const QString& asset, const MushafPalette& palette) {
        LibyanMushafSvg::focusOn(page);
        return precacheLibyanMushafPage(asset, palette);
    };
    s.navigate = [](const QString& route) { AppNavigator::instance()->openAsOnly(route); };
    s.clock = &Clock::system();
    return s;
}

} // namespace

int splashWarmUpPage(std::optional<qint64> stored)
{
    // A stored 0 gives 1 and 700 gives 602. Clamping happens in 64 bits before the cast, so a huge
    // stored value cannot wrap into a wrong page.
    return int(std::clamp<qint64>(stored.value_or(1), 1, kLastPage));
}

void SplashController::setServicesForTesting(Services services)
{
    // Constructors copy from here, so controllers that already exist keep their services. Passing
    // an empty Services removes the overrides.
    testServices() = std::move(services);
}

SplashController::SplashController(QObject* parent)
    : QObject(parent)
{
    const Services app = applicationServices();
    const Services& test = testServices();
    // Each field is chosen on its own: a test that sets only the clock still gets the
    // application's preferences and navigation.
    m_services.preferences = test.preferences ? test.preferences : app.preferences;
    m_services.onboardingMarker = test.onboardingMarker ? test.onboardingMarker : app.onboardingMarker;
    m_services.warmPage = test.warmPage ? test.warmPage : app.warmPage;
    m_services.navigate = test.navigate ? test.navigate : app.navigate;
    m_services.clock = test.clock ? test.clock : app.clock;
}

QUrl SplashController::iconSource() const
{
    const QString file = AssetBundle::filePath(QString::fromLatin1(kIconAsset));
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

void SplashController::componentComplete()
{
    QPointer<SplashController> self(this);
    FrameScheduler::instance().runAfterFrame(this, [self] {
        if (self)
            emit self->firstFrame();
    });

    // The check and the timer both have to be done; the warm-up runs alongside.
    struct Wait
    {
        // Empty means the answer is not in yet, which must stay distinct from false, because false
        // opens onboarding.
        std::optional<bool> onboardingDone;
        bool timerDone = false;
    };
    auto wait = std::make_shared<Wait>();
    auto proceed = [self, wait] {
        // Called once by each of the two events. The first call finds the other half missing and
        // returns; the second one navigates.
        if (!self || !wait->onboardingDone || !wait->timerDone || self->m_finished)
            return;
        self->m_finished = true;
        const QString route = *wait->onboardingDone ? u"/"_s : u"/onboarding"_s;
        self->m_services.navigate(route);
        emit self->navigated(route);
    };
    // Taking the future rather than a bool makes the continuation run for a failed check too. With
    // a bool it would be skipped, and the splash would never be left.
    checkOnboarding().then(this, [wait, proceed](QFuture<bool> done) {
        try {
            wait->onboardingDone = done.result();
        } catch (...) {
            // A check that failed counts as not done, so the user is sent to onboarding instead of
            // being stuck.
            wait->onboardingDone = false;
        }
        proceed();
    });
    m_services.clock->singleShot(kMinimumShowMs, this, [wait, proceed] {
        wait->timerDone = true;
        proceed();
    });
    warmUp();
}

QFuture<bool> SplashController::checkOnboarding()
{
    // QPromise can only be moved, and finish is copied into several lambdas, so they share one
    // promise.
    auto result = std::make_shared<QPromise<bool>>();
    result->start();
    auto finish = [result](bool done) {
        // Noted before the result is published, so the launch is already recorded when
        // componentComplete's continuation navigates.
        AppWhatsNew::noteLaunch(done);
        result->addResult(done);
        result->finish();
    };
    QPointer<SplashController> self(this);
    m_services.preferences().then(this, [self, finish](QFuture<PreferenceStore*> opened) {
        PreferenceStore* prefs = nullptr;
        try {
            prefs = opened.result();
        } catch (...) {
        }
        // A set flag ends the check without looking at the marker. An unset flag, a false one or a
        // store that failed to open falls through to it.
        if (prefs && prefs->getBool(QString::fromLatin1(kOnboardingCompleteKey)).value_or(false)) {
            finish(true);
            return;
        }
        QPointer<PreferenceStore> store(prefs);
        QFuture<bool> marker = self ? self->m_services.onboardingMarker() : QtFuture::makeReadyFuture(false);
        marker.then(self ? static_cast<QObject*>(self.data()) : QCoreApplication::instance(),
                    [store, finish](QFuture<bool> exists) {
                        bool found = false;
                        try {
                            found = exists.result();
                        } catch (...) {
                        }
                        // Writes the flag back so that the next launch takes the short path above.
                        // The store may have gone while the marker was looked up, hence the guard.
                        if (found && store)
                            store->setBool(QString::fromLatin1(kOnboardingCompleteKey), true);
                        finish(found);
                    });
    });
    return result->future();
}

void SplashController::warmUp()
{
    // Copied out of m_services because the lambdas below may run after the controller is
    // destroyed.
    auto warmPage = m_services.warmPage;
    auto preferences = m_services.preferences;
    SettingsController* settings = ServiceRegistry::global().tryFind<SettingsController>();
    QPointer<SettingsController> settingsGuard(settings);
    // The palette is read only after this, so it is the settings' own once they are ready. Without
    // a settings controller the wait is over at once and the default light palette is used.
    QFuture<void> settled = settings ? settings->whenReady() : QtFuture::makeReadyFuture();
    // The warm-up is not this screen's: it goes on after the screen is gone.
    settled.then(QCoreApplication::instance(), [preferences, warmPage, settingsGuard](QFuture<void>) {
        // This try covers a throw from preferences() itself; the inner one covers a failed open,
        // which result() rethrows, and the page work.
        try {
            preferences().then(QCoreApplication::instance(), [warmPage, settingsGuard](QFuture<PreferenceStore*> opened) {
                try {
                    PreferenceStore* prefs = opened.result();
                    const std::optional<qint64> stored =
                        prefs ? prefs->getInt(QString::fromLatin1(kLastPageKey)) : std::optional<qint64>();
                    const int page = splashWarmUpPage(stored);
                    const MushafPalette palette =
                        settingsGuard ? settingsGuard->activeMushafPalette() : MushafPalettes::defaultLight();
                    warmPage(page, mushafPageSvgAsset(page), palette);
                } catch (...) {
                }
            });
        } catch (...) {
        }
    });
}

} // namespace sq
