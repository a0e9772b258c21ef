#pragma once

// The page-colour picker's state: the line on which face of the colours is shown, the light /
// dark / automatic segment (an unknown mode the first), one chip per theme family previewing
// the palette of the darkness in force, and the selected chip (−1 for a family not in the
// table). Choosing writes through the settings controller.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SettingsController;

class MushafThemePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString faceLine READ faceLine NOTIFY changed)
    Q_PROPERTY(int modeIndex READ modeIndex NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)

public:
    explicit MushafThemePickerState(QObject* parent = nullptr);
    explicit MushafThemePickerState(SettingsController* controller, QObject* parent = nullptr);

    QString faceLine() const;
    int modeIndex() const;
    // {id, label, paper, ink, accent, ornament} per family, in table order.
    QVariantList entries() const;
    int selectedIndex() const;

    Q_INVOKABLE void chooseMode(int index);
    Q_INVOKABLE void chooseFamily(const QString& id);

signals:
    void changed();

private:
    QPointer<SettingsController> m_controller;
};

} // namespace sq
