#pragma once

#include "core/settings/settings_controller.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What a switch row of the settings is: its setting and setter, its texts, its icon (a Font
// Awesome glyph, or an Islamic-set icon that replaces it) and the new feature it announces.
struct SettingsSwitchSpec
{
    QString id;
    SettingsController::Key key;
    QFuture<void> (SettingsController::*setter)(bool);
    QString title;
    QString subtitle;    // while on, and while off unless subtitleOff is given
    QString subtitleOff;
    int glyph = 0;
    int glyphOff = 0;    // the glyph while off, when it differs
    bool regularGlyph = false;
    QString islamicon = {};
    QString newFeatureId = {};
};

// The switch rows of the settings screen in the order they appear: the OLED row of the
// appearance section, the ten switches of the reader section, the numerals switch and the
// two switches of the recitation-check section.
const QList<SettingsSwitchSpec>& settingsSwitchRows();
const SettingsSwitchSpec* settingsSwitchRow(QStringView id);

// One switch row on screen over the settings controller. Its values follow the controller
// (refresh() after any change); a flip of the switch or a tap on the row writes through the
// setter, whose future goes to logIfNotStored.
class SettingsSwitchRow : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString rowId READ rowId CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString newFeatureId READ newFeatureId CONSTANT)
    Q_PROPERTY(QString islamicon READ islamicon CONSTANT)
    Q_PROPERTY(bool regularGlyph READ regularGlyph CONSTANT)
    Q_PROPERTY(int glyph READ glyph NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool checked READ checked NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    SettingsSwitchRow(const SettingsSwitchSpec& spec, SettingsController* controller, QObject* parent = nullptr);

    QString rowId() const { return m_spec.id; }
    QString title() const { return m_spec.title; }
    QString newFeatureId() const { return m_spec.newFeatureId; }
    QString islamicon() const { return m_spec.islamicon; }
    bool regularGlyph() const { return m_spec.regularGlyph; }
    int glyph() const { return m_glyph; }
    QString subtitle() const { return m_subtitle; }
    bool checked() const { return m_checked; }
    bool enabled() const { return m_enabled; }

    // The switch moved to `on`.
    Q_INVOKABLE void setChecked(bool on);
    // A tap elsewhere on the row: marks the row's new feature opened, then flips the value.
    Q_INVOKABLE void tap();

    void refresh();

signals:
    void changed();

private:
    SettingsSwitchSpec m_spec;
    QPointer<SettingsController> m_controller;
    int m_glyph = 0;
    QString m_subtitle;
    bool m_checked = false;
    bool m_enabled = true;
};

} // namespace sq
