#pragma once

#include "features/settings/stepped_slider.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SettingsController;

// The Hijri date screen: today's Hijri date under the stored correction, the correction's
// label and the slider over -2..2 that writes "hijri_correction" through the settings
// controller (the registered one unless given).
class HijriDateScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int correction READ correction NOTIFY changed)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY changed)
    Q_PROPERTY(QString correctionLabel READ correctionLabel NOTIFY changed)
    Q_PROPERTY(sq::SteppedSlider* slider READ slider CONSTANT)

public:
    static constexpr int kMaxCorrection = 2;

    explicit HijriDateScreenState(QObject* parent = nullptr);
    explicit HijriDateScreenState(SettingsController* controller, QObject* parent = nullptr);

    int correction() const;
    // Read anew each time: the date is today's.
    QString dateLabel() const;
    QString correctionLabel() const;
    SteppedSlider* slider() const { return m_slider; }

signals:
    void changed();

private:
    QPointer<SettingsController> m_controller;
    SteppedSlider* m_slider = nullptr;
};

} // namespace sq
