#pragma once

// Stand-in for the reader chrome's page-colour picker: the least the settings page shows of
// it (the heading's line, the light / dark / automatic choice and one chip per theme family
// previewing the palette of the darkness in force). The reader chrome's work replaces it.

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
