/*
 * Keeps one text scale for the readers on a fixed ladder and ties it to the preference store.
 * Whatever arrives, be it a stored scale, a tray level or a caller's number, is snapped to the
 * nearest step before it becomes current, and listeners hear of it only when the step changes.
 * load() reads the store into the shared instance, while set() publishes first and then writes.
 */
#include "core/settings/study_text_scale.h"

#include "core/prefs/preferences.h"

#include <QtQml/QJSEngine>

#include <algorithm>
#include <cmath>

namespace sq {

StudyTextScale* StudyTextScale::instance()
{
    static StudyTextScale* const scale = new StudyTextScale;
    return scale;
}

StudyTextScale* StudyTextScale::create(QQmlEngine*, QJSEngine*)
{
    StudyTextScale* scale = instance();
    // The shared instance must outlive the QML engine, so the engine may not collect it as its
    // own.
    QJSEngine::setObjectOwnership(scale, QJSEngine::CppOwnership);
    return scale;
}

int StudyTextScale::indexOf(double scale)
{
    int best = 0;
    for (int i = 1; i < int(kLadder.size()); ++i) {
        if (std::abs(kLadder[size_t(i)] - scale) < std::abs(kLadder[size_t(best)] - scale))
            best = i;
    }
    return best;
}

double StudyTextScale::stepped(int n, double scale)
{
    const int index = std::clamp(indexOf(scale) + n, 0, int(kLadder.size()) - 1);
    return kLadder[size_t(index)];
}

double StudyTextScale::fromTrayLevel(qint64 level)
{
    return snap(double(level) * 1.25 / 15.0 + 1.0);
}

double StudyTextScale::resolve(std::optional<double> stored, std::optional<qint64> trayLevel)
{
    std::optional<double> best;
    if (stored)
        best = snap(*stored);
    // A missing scale counts as the lowest step here, not as 1.0, so a tray level alone can shrink
    // the text: level -1 gives about 0.917, snapped to 0.93.
    if (trayLevel)
        best = std::max(best.value_or(kMin), fromTrayLevel(*trayLevel));
    return best.value_or(1.0);
}

void StudyTextScale::load(const PreferenceStore& store)
{
    const double resolved =
        resolve(store.getDouble(QString::fromLatin1(kScaleKey)), store.getInt(QString::fromLatin1(kTrayLevelKey)));
    if (resolved == m_current)
        return;
    m_current = resolved;
    emit currentChanged();
}

bool StudyTextScale::set(double scale, PreferenceStore& store)
{
    const double snapped = snap(scale);
    if (snapped == m_current)
        return true;
    m_current = snapped;
    emit currentChanged();
    return store.setDouble(QString::fromLatin1(kScaleKey), snapped);
}

bool StudyTextScale::set(double scale)
{
    return set(scale, Preferences::instance());
}

ReaderDisplaySettings StudyTextScale::loadDisplaySettings() const
{
    return ReaderDisplaySettings::load(Preferences::instance());
}

bool StudyTextScale::saveDisplaySettings(const ReaderDisplaySettings& settings)
{
    return settings.save(Preferences::instance());
}

} // namespace sq
