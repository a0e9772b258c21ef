/*
 * Drives the study text size controls over the shared StudyTextScale and holds no copy of the
 * scale, reading it anew each time. The buttons, reset and the slider all end in write(); the
 * scale's currentChanged signal then updates both this object's properties and the slider.
 */
#include "features/settings/study_text_size_screen_state.h"

#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/settings/study_text_scale.h"
#include "features/settings/settings_row_texts.h"
#include "features/settings/settings_store_log.h"

namespace sq {

StudyTextSizeScreenState::StudyTextSizeScreenState(QObject* parent)
    : QObject(parent)
    , m_controller(ServiceRegistry::global().tryFind<SettingsController>())
{
    // The slider counts ladder positions, so its callbacks turn the current scale into an index
    // and a chosen index back into a scale.
    m_slider = new SteppedSlider(
        0, int(StudyTextScale::kLadder.size()) - 1, [this] { return index(); },
        [this](int i) { write(StudyTextScale::kLadder[size_t(i)]); }, this);
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this, &StudyTextSizeScreenState::changed);
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, m_slider, &SteppedSlider::storedChanged);
    // The digits of percentText() follow this setting; with no controller registered, eastern()
    // answers false.
    if (m_controller)
        connect(m_controller, &SettingsController::useEasternNumeralsChanged, this, &StudyTextSizeScreenState::changed);
}

double StudyTextSizeScreenState::scale() const
{
    return StudyTextScale::instance()->current();
}

int StudyTextSizeScreenState::index() const
{
    return StudyTextScale::indexOf(scale());
}

bool StudyTextSizeScreenState::eastern() const
{
    return m_controller && m_controller->useEasternNumerals();
}

QString StudyTextSizeScreenState::percentText() const
{
    return SettingsRowTexts::scalePercent(scale(), eastern()) + QStringLiteral("٪");
}

void StudyTextSizeScreenState::shrink()
{
    step(-1);
}

void StudyTextSizeScreenState::grow()
{
    step(+1);
}

void StudyTextSizeScreenState::step(int n)
{
    const double next = StudyTextScale::stepped(n, scale());
    // An unchanged result means there is no step left in that direction, so neither the haptic nor
    // a write follows.
    if (next == scale())
        return;
    Haptics::selectionClick();
    write(next);
}

void StudyTextSizeScreenState::reset()
{
    Haptics::selectionClick();
    write(1.0);
}

void StudyTextSizeScreenState::write(double next)
{
    // No haptic here, because the slider's move() has already clicked before its callback arrives.
    logIfNotStored(QString::fromLatin1(StudyTextScale::kScaleKey), StudyTextScale::instance()->set(next));
}

} // namespace sq
