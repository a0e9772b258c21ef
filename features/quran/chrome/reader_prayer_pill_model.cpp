/*
 * Produces the text of the next-prayer pill and signals when it changes. The prayer controller and
 * the settings are either handed to a constructor or looked up in a service registry, again at
 * each registration. take() stores and connects them, and each change ends in update(), which
 * rebuilds the text and compares it with the last one.
 */
#include "features/quran/chrome/reader_prayer_pill_model.h"

#include "core/numerals/numerals_switch.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

QString readerPrayerPillText(bool controllerRegistered, bool settingOn, std::optional<SalatName> next,
                             const QString& displayTime)
{
    // The empty result is also what shown() reads as hidden.
    if (!controllerRegistered || !settingOn || !next)
        return {};
    return salatLabel(*next) + u"  "_s + displayTime;
}

ReaderPrayerPillModel::ReaderPrayerPillModel(QObject* parent)
    : ReaderPrayerPillModel(ServiceRegistry::global(), parent)
{
}

ReaderPrayerPillModel::ReaderPrayerPillModel(ServiceRegistry& registry, QObject* parent)
    : QObject(parent)
    , m_registry(&registry)
{
    // A controller or the settings registered after the pill are taken up then.
    connect(&registry.notifier(), &ServiceRegistryNotifier::registered, this, &ReaderPrayerPillModel::takeRegistered);
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this, &ReaderPrayerPillModel::update);
    takeRegistered();
}

ReaderPrayerPillModel::ReaderPrayerPillModel(PrayerTimesController* prayer, SettingsController* settings,
                                             QObject* parent)
    : QObject(parent)
{
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this, &ReaderPrayerPillModel::update);
    // m_registry stays null on this path, so takeRegistered() must not be called; nothing here
    // connects it.
    take(prayer, settings);
}

void ReaderPrayerPillModel::takeRegistered()
{
    // A source already held is kept and only a missing one is looked up. QPointer turns null when
    // its object is destroyed, so a later registration can supply a replacement.
    take(m_prayer ? m_prayer.data() : m_registry->tryFind<PrayerTimesController>(),
         m_settings ? m_settings.data() : m_registry->tryFind<SettingsController>());
}

void ReaderPrayerPillModel::take(PrayerTimesController* prayer, SettingsController* settings)
{
    // The comparison prevents a second connection to the same controller, which would run update()
    // twice per signal. Null leaves the held pointer alone.
    if (prayer && prayer != m_prayer) {
        m_prayer = prayer;
        connect(m_prayer, &PrayerTimesController::timesChanged, this, &ReaderPrayerPillModel::update);
    }
    if (settings && settings != m_settings) {
        m_settings = settings;
        connect(m_settings, &SettingsController::readerPrayerPillChanged, this, &ReaderPrayerPillModel::update);
    }
    update();
}

void ReaderPrayerPillModel::update()
{
    // Without the settings the pill's default, on.
    const bool on = !m_settings || m_settings->readerPrayerPill();
    const std::optional<SalatName> next = m_prayer ? m_prayer->nextPrayer() : std::nullopt;
    // Arguments are evaluated before the call, so the time is asked for only when there is a next
    // prayer to dereference.
    const QString text =
        readerPrayerPillText(bool(m_prayer), on, next, next && m_prayer ? m_prayer->displayTime(*next) : QString());
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

} // namespace sq
