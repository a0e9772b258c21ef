/*
 * Links the Hijri date screen to the settings controller, which holds the correction. The slider
 * reads through correction() and writes to the controller; the controller's signals then refresh
 * both the labels and the slider, so the value isn't stored a second time here. Without a
 * controller the correction reads as 0 and slider moves are dropped.
 */
#include "features/settings/hijri_date_screen_state.h"

#include "core/numerals/hijri_date.h"
#include "core/settings/settings_controller.h"
#include "features/settings/settings_store_log.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace sq {

HijriDateScreenState::HijriDateScreenState(QObject* parent)
    : HijriDateScreenState(&SettingsController::ensureRegistered(), parent)
{
}

HijriDateScreenState::HijriDateScreenState(SettingsController* controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
{
    m_slider = new SteppedSlider(
        -kMaxCorrection, kMaxCorrection, [this] { return correction(); },
        [this](int days) {
            // The controller is held weakly, so it is tested at each write. The result of the
            // write goes to logIfNotStored together with the preference's key.
            if (m_controller)
                logIfNotStored(SettingsController::preferenceKey(SettingsController::Key::HijriCorrection),
                               m_controller->setHijriCorrection(days));
        },
        this);
    if (m_controller) {
        connect(m_controller, &SettingsController::hijriCorrectionChanged, this, &HijriDateScreenState::changed);
        connect(m_controller, &SettingsController::useEasternNumeralsChanged, this, &HijriDateScreenState::changed);
        connect(m_controller, &SettingsController::hijriCorrectionChanged, m_slider, &SteppedSlider::storedChanged);
    }
}

int HijriDateScreenState::correction() const
{
    // Keeps a stored value inside the slider's range: 5 reads as 2 and -3 as -2. Both labels use
    // this clamped value too.
    return m_controller ? std::clamp(m_controller->hijriCorrection(), -kMaxCorrection, kMaxCorrection) : 0;
}

QString HijriDateScreenState::dateLabel() const
{
    const bool eastern = m_controller && m_controller->useEasternNumerals();
    return HijriDate::label(QDateTime::currentDateTime(), correction(), eastern);
}

QString HijriDateScreenState::correctionLabel() const
{
    return HijriDate::correctionLabel(correction());
}

} // namespace sq
