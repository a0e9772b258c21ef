#pragma once

#include "core/settings/reader_display_settings.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

class PreferenceStore;

// The one reading-text scale of every study reader, on a ladder of nine steps, so enlarging
// the text in one reader enlarges it in all. `current` starts at 1.0; after load() and set()
// it always holds a ladder step. In QML: the singleton StudyTextScale.
class StudyTextScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double current READ current NOTIFY currentChanged)
    Q_PROPERTY(double min READ minScale CONSTANT)
    Q_PROPERTY(double max READ maxScale CONSTANT)

public:
    static constexpr std::array<double, 9> kLadder{0.86, 0.93, 1.0, 1.08, 1.16, 1.25, 1.33, 1.42, 1.5};
    static constexpr double kMin = kLadder.front();
    static constexpr double kMax = kLadder.back();
    static constexpr auto kScaleKey = "tafsir_reader_font_scale";
    // The older font level of the ayah study tray: read for the migration, never written.
    static constexpr auto kTrayLevelKey = "ayah_tray_font_level";

    static StudyTextScale* instance();
    static StudyTextScale* create(QQmlEngine*, QJSEngine*);

    // The index of the nearest step; a tie goes to the lower step, a value outside the ladder
    // to the nearest end.
    static int indexOf(double scale);
    static double snap(double scale) { return kLadder[size_t(indexOf(scale))]; }
    // The step n places from the scale's nearest step, clamped to the ladder.
    static double stepped(int n, double scale);
    // One twelfth of the scale per level around 1.0, snapped.
    static double fromTrayLevel(qint64 level);
    // The start-up scale: the larger of the snapped stored scale and the tray level's step;
    // 1.0 when neither is stored.
    static double resolve(std::optional<double> stored, std::optional<qint64> trayLevel);

    double current() const { return m_current; }
    double minScale() const { return kMin; }
    double maxScale() const { return kMax; }

    // Reads the two keys and publishes the resolved scale.
    void load(const PreferenceStore& store);
    // Snaps the scale; when it differs from `current`, publishes it and stores it. False when
    // the store refused the value.
    bool set(double scale, PreferenceStore& store);
    // The same on the process-wide preference store.
    Q_INVOKABLE bool set(double scale);

    // The study readers' display sheets: load and save their settings.
    Q_INVOKABLE sq::ReaderDisplaySettings loadDisplaySettings() const;
    Q_INVOKABLE bool saveDisplaySettings(const sq::ReaderDisplaySettings& settings);

signals:
    void currentChanged();

private:
    StudyTextScale() = default;

    double m_current = 1.0;
};

} // namespace sq
