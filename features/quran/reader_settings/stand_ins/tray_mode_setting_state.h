#pragma once

// Stand-in for the ayah tray's mode row: "مختصر" or "كامل" over the tray tools' mode (kept
// for the run by the reader's tray stand-in). The ayah tray's work replaces it.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TrayModeSettingState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)

public:
    explicit TrayModeSettingState(QObject* parent = nullptr);

    // 0 compact, 1 full.
    int selectedIndex() const;
    QString explanation() const;
    // Segment 0 chooses compact, any other full.
    Q_INVOKABLE void choose(int index);

signals:
    void changed();
};

} // namespace sq
