/*
 * Holds the readers' text settings as a value that is valid however it was made. load, copyWith
 * and stepped all build through the three-argument constructor, which snaps the font scale and
 * clamps the line height, so a stored line height of 1.3 becomes 1.16.
 */
#include "core/settings/reader_display_settings.h"

#include "core/prefs/preference_store.h"
#include "core/settings/study_text_scale.h"

#include <algorithm>

namespace sq {

namespace {

// Steps apart by at least 0.07, so this only absorbs rounding.
constexpr double kLadderEndSlack = 0.001;

} // namespace

ReaderDisplaySettings::ReaderDisplaySettings(double fontScale, double lineHeightScale, bool justifyText)
    : m_fontScale(StudyTextScale::snap(fontScale))
    , m_lineHeightScale(std::clamp(lineHeightScale, kMinLineHeight, kMaxLineHeight))
    , m_justifyText(justifyText)
{
}

ReaderDisplaySettings ReaderDisplaySettings::load(const PreferenceStore& store)
{
    return ReaderDisplaySettings(StudyTextScale::instance()->current(),
                                 store.getDouble(QString::fromLatin1(kLineHeightKey)).value_or(1.0),
                                 store.getBool(QString::fromLatin1(kJustifyKey)).value_or(true));
}

bool ReaderDisplaySettings::save(PreferenceStore& store) const
{
    bool ok = StudyTextScale::instance()->set(m_fontScale, store);
    // The store call stands left of &&, so the line height is written even if the font scale was
    // refused.
    ok = store.setDouble(QString::fromLatin1(kLineHeightKey), m_lineHeightScale) && ok;
    store.setBool(QString::fromLatin1(kJustifyKey), m_justifyText);
    return ok;
}

ReaderDisplaySettings ReaderDisplaySettings::copyWith(std::optional<double> fontScale,
                                                      std::optional<bool> justifyText,
                                                      std::optional<double> lineHeightScale) const
{
    // The constructor takes the line height before the justification, unlike copyWith; swapped
    // arguments would still compile, as bool and double convert to each other.
    return ReaderDisplaySettings(fontScale.value_or(m_fontScale),
                                 lineHeightScale.value_or(m_lineHeightScale),
                                 justifyText.value_or(m_justifyText));
}

ReaderDisplaySettings ReaderDisplaySettings::stepped(int steps) const
{
    return copyWith(StudyTextScale::stepped(steps, m_fontScale));
}

bool ReaderDisplaySettings::canGrow() const
{
    // A scale within 0.001 of the top counts as the top, so a rounding error does not offer a
    // further step.
    return m_fontScale < StudyTextScale::kMax - kLadderEndSlack;
}

bool ReaderDisplaySettings::canShrink() const
{
    return m_fontScale > StudyTextScale::kMin + kLadderEndSlack;
}

} // namespace sq
