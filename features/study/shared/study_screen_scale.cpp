/*
 * Lets a study screen follow and change the shared text scale. step() does not write m_current
 * itself: it sets the shared scale, whose change signal brings the new value back through
 * follow(), as it does for every other live StudyScreenScale. The free functions hold the limits
 * and the stepping rule.
 */
#include "features/study/shared/study_screen_scale.h"

#include "core/platform/haptics.h"
#include "core/settings/study_text_scale.h"

#include <atomic>

namespace sq {

namespace {

// Scales are doubles, so a value within 0.001 of a limit counts as having reached it; otherwise a
// rounding remainder would leave a step that changes nothing visible.
constexpr double kMargin = 0.001;
std::atomic<int> g_listeners{0};

} // namespace

bool studyScaleCanShrink(double current)
{
    return current > StudyTextScale::kMin + kMargin;
}

bool studyScaleCanGrow(double current)
{
    return current < StudyTextScale::kMax - kMargin;
}

// Only the sign of `direction` counts, so -3 is one step down. Gives nothing for 0, at the limit
// in that direction, or when stepping lands on the same value.
std::optional<double> studyScaleStep(double current, int direction)
{
    if (direction == 0 || (direction < 0 ? !studyScaleCanShrink(current) : !studyScaleCanGrow(current)))
        return std::nullopt;
    const double next = StudyTextScale::stepped(direction < 0 ? -1 : 1, current);
    if (next == current)
        return std::nullopt;
    return next;
}

// Keeps 60 percent of the distance from 1: a scale of 1.5 becomes 1.3, 0.8 becomes 0.88, and 1
// stays 1.
double studyDampedScale(double scale)
{
    return (scale - 1.0) * 0.6 + 1.0;
}

StudyScreenScale::StudyScreenScale(QObject* parent)
    : QObject(parent)
    , m_current(StudyTextScale::instance()->current())
{
    // Paired with the decrement in the destructor, so listeners() is the number of live objects.
    ++g_listeners;
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this, &StudyScreenScale::follow);
}

StudyScreenScale::~StudyScreenScale()
{
    --g_listeners;
}

void StudyScreenScale::follow()
{
    m_current = StudyTextScale::instance()->current();
    ++m_changes;
    emit currentChanged();
}

bool StudyScreenScale::step(int direction)
{
    const std::optional<double> next = studyScaleStep(m_current, direction);
    if (!next)
        return false;
    // The haptic click comes after the check, so a press at the limit gives no feedback.
    Haptics::selectionClick();
    StudyTextScale::instance()->set(*next);
    return true;
}

int StudyScreenScale::listeners()
{
    return g_listeners.load();
}

} // namespace sq
