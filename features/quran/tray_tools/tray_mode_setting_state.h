#pragma once

// The tray's mode row: "مختصر" or "كامل" over TrayTools' mode, with the line that explains
// the chosen mode. It starts the one-time preference load, so the settings screens show the
// stored mode even before the reader has opened.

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
    static QString explanationFor(int index);
    // Segment 0 chooses compact, any other full (which also clears a pending note).
    Q_INVOKABLE void choose(int index);

signals:
    void changed();
};

} // namespace sq
