#pragma once

#include "core/async/clock.h"
#include "features/onboarding/onboarding_steps.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class LocationService;
class PrayerTimesController;
class PreferenceStore;

// The first-run introduction: four steps, the last of which offers to find the user's city.
// Holds the step list for the language, which steps are unlocked, the current step, the
// location step's state with its slow timer, and completion (the preference
// "onboarding_complete" and the marker file, then `completed`, on which the screen opens
// the shell as the only route). Every continuation checks the screen is still there. UI
// thread only. In QML: OnboardingScreenState, created by OnboardingScreen.
class OnboardingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY stepsChanged)
    Q_PROPERTY(QVariantList steps READ stepsValue NOTIFY stepsChanged)
    Q_PROPERTY(int stepCount READ stepCount NOTIFY stepsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool lastStep READ lastStep NOTIFY currentIndexChanged)
    Q_PROPERTY(double progress READ progress NOTIFY currentIndexChanged)
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY currentIndexChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY canContinueChanged)
    Q_PROPERTY(bool skipVisible READ skipVisible NOTIFY canContinueChanged)
    Q_PROPERTY(Permission permission READ permission NOTIFY locationChanged)
    Q_PROPERTY(bool slow READ slow NOTIFY locationChanged)
    Q_PROPERTY(QString city READ city NOTIFY locationChanged)
    Q_PROPERTY(QString message READ message NOTIFY locationChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY stepsChanged)

public:
    enum class Permission { Idle, Detecting, Granted, Denied, Disabled, Skipped };
    Q_ENUM(Permission)

    static constexpr auto kCompleteKey = "onboarding_complete";
    static constexpr qint64 kSlowMs = 3000;

    struct Ports
    {
        std::function<QFuture<PreferenceStore*>()> store;
        std::function<QFuture<void>()> writeMarker;
        std::function<LocationService*()> location;
        // The registered controller, created and registered when missing.
        std::function<PrayerTimesController*()> prayerTimes;
        Clock* clock = nullptr;
    };

    explicit OnboardingScreenState(QObject* parent = nullptr);
    OnboardingScreenState(Ports ports, bool english, bool desktop, QObject* parent = nullptr);
    ~OnboardingScreenState() override;

    bool english() const { return m_english; }
    void setEnglish(bool english);
    QVariantList stepsValue() const;
    const QList<OnboardingStep>& steps() const { return m_steps; }
    int stepCount() const { return int(m_steps.size()); }
    int currentIndex() const { return m_index; }
    bool lastStep() const { return m_index == stepCount() - 1; }
    double progress() const { return stepCount() ? double(m_index + 1) / stepCount() : 0; }
    QString stepLabel() const;
    bool busy() const { return m_busy; }
    bool unlocked(int step) const { return step >= 0 && step < m_unlocked.size() && m_unlocked[step]; }
    bool canContinue() const { return unlocked(m_index) && !m_busy; }
    bool skipVisible() const { return !lastStep() && !m_busy; }
    Permission permission() const { return m_permission; }
    bool slow() const { return m_slow; }
    QString city() const { return m_city; }
    QString message() const { return m_message; }
    // The fixed labels in the chosen language (forward, skip, the two location buttons).
    QVariantMap texts() const;
    int locationStep() const;

    // Forward: the next step (the view animates there and reports it), or completion.
    Q_INVOKABLE void next();
    Q_INVOKABLE void skip();
    Q_INVOKABLE void handlePageChanged(int index);
    Q_INVOKABLE void requestLocation();
    Q_INVOKABLE void chooseManually();
    // The screen is going: timers stop, late results are dropped.
    Q_INVOKABLE void leave();

signals:
    void stepsChanged();
    void currentIndexChanged();
    void busyChanged();
    void canContinueChanged();
    void locationChanged();
    // The view should show this step (animated).
    void pageRequested(int index);
    // Completion is recorded: open the shell.
    void completed();

private:
    void finish();
    QFuture<void> persistCompletion();
    void setBusy(bool busy);
    void unlock(int step);
    void setLocationState(Permission permission, const QString& message, bool slow);
    void cancelSlowTimer();
    QString t(const QString& arabic, const QString& english) const { return m_english ? english : arabic; }
    bool shown() const { return !m_left; }

    Ports m_ports;
    bool m_english = false;
    bool m_desktop = true;
    QList<OnboardingStep> m_steps;
    QList<bool> m_unlocked;
    int m_index = 0;
    bool m_busy = false;
    Permission m_permission = Permission::Idle;
    bool m_slow = false;
    QString m_city;
    QString m_message;
    TimerHandle m_slowTimer;
    bool m_left = false;
};

} // namespace sq
