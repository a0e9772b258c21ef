#pragma once

// The settings' option to hide the text while reciting ("tasmee_conceal"), as the settings
// screen's recitation section shows it: nothing without a registered SettingsController, else
// one row whose icon and subtitle follow the value, the whole row flipping it.
// QML: TasmeeDisplayOptionsState inside TasmeeDisplayOptions.

#include "core/settings/settings_controller.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct TasmeeConcealRow
{
    int glyph = 0; // regular eye-slash U+F070 when concealing, eye U+F06E otherwise
    QString title;
    QString subtitle;
};

TasmeeConcealRow tasmeeConcealRow(bool concealing);

class TasmeeDisplayOptionsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown CONSTANT)
    Q_PROPERTY(bool concealing READ concealing NOTIFY changed)
    Q_PROPERTY(int glyph READ glyph NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    explicit TasmeeDisplayOptionsState(QObject* parent = nullptr);

    bool shown() const { return m_settings != nullptr; }
    bool concealing() const;
    int glyph() const { return tasmeeConcealRow(concealing()).glyph; }
    QString title() const { return tasmeeConcealRow(false).title; }
    QString subtitle() const { return tasmeeConcealRow(concealing()).subtitle; }

    // Stores the value through the settings (a tap on the row flips the shown value).
    Q_INVOKABLE void setConcealing(bool on);
    Q_INVOKABLE void flip() { setConcealing(!concealing()); }

signals:
    void changed();

private:
    QPointer<SettingsController> m_settings;
};

} // namespace sq
