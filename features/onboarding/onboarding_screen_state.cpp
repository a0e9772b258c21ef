/*
 * Drives the onboarding screen: which step is current, which steps are unlocked, how the location
 * request stands, and the saving of completion. Outside services come in through Ports, so the
 * logic runs without knowing the real ones. Moving on is a round trip: next() asks for a page, and
 * the index changes when handlePageChanged() reports it. Location replies, the slow timer and the
 * save arrive later, so their callbacks check shown() before changing the state. Finishing, by
 * next() on the last step or by skip(), stores the preference, then writes the marker, then emits
 * completed().
 */
#include "features/onboarding/onboarding_screen_state.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/platform_flags.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "features/muslim_tools/location/location_service.h"
#include "features/onboarding/onboarding_marker.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "packages/qirfa_l10n/app_language.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The ports are resolved when called, not here, so building the screen does not need the location
// service yet. The clock is left unset for the constructor to fill in.
OnboardingScreenState::Ports systemPorts()
{
    OnboardingScreenState::Ports p;
    p.store = &Preferences::ready;
    p.writeMarker = &OnboardingMarker::write;
    p.location = [] { return &LocationService::registered(); };
    p.prayerTimes = [] {
        ServiceRegistry& registry = ServiceRegistry::global();
        // Created on first use and owned by the registry, so later calls get the same controller.
        // An exception here is caught in requestLocation().
        if (!registry.isRegistered<PrayerTimesController>())
            registry.put(std::make_unique<PrayerTimesController>());
        return &registry.find<PrayerTimesController>();
    };
    return p;
}

} // namespace

OnboardingScreenState::OnboardingScreenState(QObject* parent)
    : OnboardingScreenState(systemPorts(), !AppLanguage::isArabic(), kIsDesktop(), parent)
{
}

OnboardingScreenState::OnboardingScreenState(Ports ports, bool english, bool desktop, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_english(english)
    , m_desktop(desktop)
    , m_steps(buildOnboardingSteps(english))
{
    if (!m_ports.clock)
        m_ports.clock = &Clock::system();
    // Steps without an action are open at once; the location step waits for an outcome.
    for (const OnboardingStep& step : std::as_const(m_steps))
        m_unlocked << (step.action == OnboardingAction::None);
}

OnboardingScreenState::~OnboardingScreenState()
{
    cancelSlowTimer();
}

// Only the steps are rebuilt. m_unlocked and m_index are kept, so both languages must give the
// same steps in the same order.
void OnboardingScreenState::setEnglish(bool english)
{
    if (english == m_english)
        return;
    m_english = english;
    m_steps = buildOnboardingSteps(english);
    emit stepsChanged();
    // The index has not moved, but stepLabel() now reads in the other language.
    emit currentIndexChanged();
}

QVariantList OnboardingScreenState::stepsValue() const
{
    QVariantList out;
    for (const OnboardingStep& step : m_steps)
        out << step.toVariant(m_desktop);
    return out;
}

// m_index counts from 0, so index 0 of 4 steps reads "Step 1 of 4".
QString OnboardingScreenState::stepLabel() const
{
    // Plain decimal digits, for the screen reader.
    const QString n = QString::number(m_index + 1);
    const QString count = QString::number(stepCount());
    return m_english ? u"Step "_s + n + u" of "_s + count : u"الخطوة "_s + n + u" من "_s + count;
}

QVariantMap OnboardingScreenState::texts() const
{
    return {
        {u"appTitle"_s, u"مصحف الصدفية"_s},
        {u"skip"_s, t(u"تخطّي"_s, u"Skip"_s)},
        {u"next"_s, t(u"التالي"_s, u"Next"_s)},
        {u"start"_s, t(u"ابدأ"_s, u"Start"_s)},
        {u"locate"_s, t(u"تحديد تلقائي"_s, u"Locate me"_s)},
        {u"choose"_s, t(u"اختيار يدوي"_s, u"Choose myself"_s)},
    };
}

// Gives -1 when there is no location step; unlock() ignores that value.
int OnboardingScreenState::locationStep() const
{
    for (int i = 0; i < m_steps.size(); ++i) {
        if (m_steps[i].action == OnboardingAction::Location)
            return i;
    }
    return -1;
}

void OnboardingScreenState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
    emit canContinueChanged();
}

// Works one way: nothing locks a step again, so a later failed location request does not take back
// an earlier unlock.
void OnboardingScreenState::unlock(int step)
{
    if (step < 0 || step >= m_unlocked.size() || m_unlocked[step])
        return;
    m_unlocked[step] = true;
    emit canContinueChanged();
}

// Sets the three fields before the one signal, so a listener never sees a new permission with an
// old message. m_city is not covered: set it before calling.
void OnboardingScreenState::setLocationState(Permission permission, const QString& message, bool slow)
{
    m_permission = permission;
    m_message = message;
    m_slow = slow;
    emit locationChanged();
}

// Also runs when no timer was started, so it relies on cancel() accepting an empty handle.
void OnboardingScreenState::cancelSlowTimer()
{
    m_slowTimer.cancel();
    m_slowTimer = {};
}

void OnboardingScreenState::next()
{
    if (!canContinue())
        return;
    if (lastStep())
        finish();
    else
        emit pageRequested(m_index + 1);
}

// Finishes from whichever step is current, without asking canContinue(), so an unanswered location
// step does not hold the user back.
void OnboardingScreenState::skip()
{
    if (m_busy)
        return;
    cancelSlowTimer();
    finish();
}

void OnboardingScreenState::handlePageChanged(int index)
{
    if (!shown() || index < 0 || index >= stepCount())
        return;
    if (index != m_index) {
        m_index = index;
        emit currentIndexChanged();
    }
    if (m_steps[index].action == OnboardingAction::None)
        unlock(index);
    // Sent even when unlock() had nothing to do, because the current step may have changed.
    emit canContinueChanged();
}

// Runs one detection at a time: a call while Detecting is ignored, while any other outcome can be
// retried. The chain asks whether location services are on, then has the prayer times controller
// detect the city, and on no result reads the permission to pick the message. Found, refused and
// failed all unlock the location step, so the user can go on without a city.
void OnboardingScreenState::requestLocation()
{
    if (!shown() || m_permission == Permission::Detecting)
        return;
    cancelSlowTimer();
    m_city.clear();
    setLocationState(Permission::Detecting, t(u"نبحث عن أقرب مدينة لك..."_s, u"Looking for the nearest city…"_s), false);
    // Only the message and the slow flag change; the request itself goes on and the permission
    // stays Detecting.
    m_slowTimer = m_ports.clock->singleShot(kSlowMs, this, [this] {
        if (shown() && m_permission == Permission::Detecting)
            setLocationState(Permission::Detecting,
                             t(u"استغرق الأمر أكثر من المعتاد، ما زلنا نحاول."_s, u"This is taking longer than usual. Still trying."_s),
                             true);
    });

    const QString couldNot = t(u"تعذر تحديد المدينة الآن، يمكنك اختيارها يدوياً."_s,
                               u"We couldn't find the city right now. You can choose it yourself."_s);
    // Shared ending for a controller that cannot be had, a detection that throws and a permission
    // check that fails. It is copied into the nested callbacks, as they outlive this call.
    auto failed = [this, couldNot] {
        cancelSlowTimer();
        if (!shown())
            return;
        setLocationState(Permission::Denied, couldNot, false);
        unlock(locationStep());
    };

    LocationService* location = m_ports.location();
    whenResult(
        this, location->servicesEnabled().onFailed([] { return false; }),
        [this, location, couldNot, failed](bool enabled) {
            if (!enabled) {
                cancelSlowTimer();
                // This outcome does not unlock the step; the user can try again or call
                // chooseManually(), which does.
                if (shown())
                    setLocationState(Permission::Disabled,
                                     t(u"خدمة الموقع متوقفة على الجهاز."_s, u"Location Services are off on this device."_s), false);
                return;
            }
            PrayerTimesController* prayer = nullptr;
            try {
                prayer = m_ports.prayerTimes();
            } catch (...) {
                failed();
                return;
            }
            // The controller may be gone when the answer comes; the name is then empty and the
            // general message is shown.
            QPointer<PrayerTimesController> controller(prayer);
            whenResult(
                this, prayer->detectLocation(),
                [this, location, controller, couldNot, failed](bool found) {
                    cancelSlowTimer();
                    if (!shown())
                        return;
                    if (found) {
                        const QString name = controller ? controller->cityName() : QString();
                        m_city = name;
                        setLocationState(Permission::Granted,
                                         name.isEmpty() ? t(u"تم تحديد الموقع تلقائياً"_s, u"Location found automatically"_s)
                                                        : t(u"تم ضبط المدينة: "_s, u"City set: "_s) + name,
                                         false);
                        unlock(locationStep());
                        return;
                    }
                    // The state is still Detecting during this check, so a second request stays
                    // blocked until it answers.
                    whenResult(
                        this, location->checkPermission(),
                        [this, couldNot](LocationPermission p) {
                            if (!shown())
                                return;
                            const bool refused = p == LocationPermission::Denied || p == LocationPermission::DeniedForever;
                            setLocationState(Permission::Denied,
                                             refused ? t(u"لم يتم منح إذن الموقع."_s, u"Location permission was not given."_s)
                                                     : couldNot,
                                             false);
                            unlock(locationStep());
                        },
                        failed);
                },
                failed);
        });
}

// Accepted before any request and after Denied or Disabled. It unlocks the current step rather
// than looking up the location step, so call it while that step is on screen.
void OnboardingScreenState::chooseManually()
{
    if (!shown() || m_permission == Permission::Detecting || m_permission == Permission::Granted
        || m_permission == Permission::Skipped)
        return;
    cancelSlowTimer();
    setLocationState(Permission::Skipped, t(u"يمكنك اختيار المدينة من الإعدادات."_s, u"You can choose the city in Settings."_s),
                     false);
    unlock(m_index);
}

// The preference is set before the marker is written. A missing store becomes an exception in the
// future, which finish() turns into a retry.
QFuture<void> OnboardingScreenState::persistCompletion()
{
    auto writeMarker = m_ports.writeMarker;
    // On the interface thread, where the store is used; the step needs nothing of this screen.
    return m_ports.store()
        .then(QCoreApplication::instance(),
              [writeMarker](PreferenceStore* store) {
                  if (!store)
                      throw Error(u"no preference store"_s);
                  store->setBool(QString::fromLatin1(kCompleteKey), true);
                  return writeMarker();
              })
        .unwrap();
}

// The busy flag blocks a second save, and is raised before the save starts so that a result ready
// at once can lower it again.
void OnboardingScreenState::finish()
{
    if (m_busy)
        return;
    setBusy(true);
    nowOrWhenFinished(this, persistCompletion(), [](OnboardingScreenState& self, QFuture<void> done) {
        try {
            done.waitForFinished(); // rethrows a failure
        } catch (const std::exception& error) {
            // The user stays on the step and may press again.
            debugLog(u"onboarding: "_s, u"could not record completion: "_s + QString::fromUtf8(error.what()));
            if (self.shown())
                self.setBusy(false);
            return;
        } catch (...) {
            debugLog(u"onboarding: "_s, u"could not record completion"_s);
            if (self.shown())
                self.setBusy(false);
            return;
        }
        if (done.isCanceled() || !self.shown())
            return;
        // Lowered before completed() goes out, so its handlers find the screen idle.
        self.setBusy(false);
        emit self.completed();
    });
}

// Does not stop a detection or save already under way; a save still records completion, but
// completed() is emitted only if shown() holds.
void OnboardingScreenState::leave()
{
    m_left = true;
    cancelSlowTimer();
}

} // namespace sq
