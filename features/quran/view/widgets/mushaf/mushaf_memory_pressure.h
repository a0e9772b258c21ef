#pragma once

#include <QtCore/QObject>

namespace sq {

// The application's memory-pressure notices. On Windows it watches the system's
// low-memory resource notification; elsewhere nothing raises it but simulate().
class MushafMemoryPressure : public QObject
{
    Q_OBJECT

public:
    // Made on first use on the interface thread.
    static MushafMemoryPressure* instance();

    // Raises the notice now (tests, and a host that learns of pressure some other way).
    void simulate() { emit memoryPressure(); }

signals:
    void memoryPressure();

private:
    MushafMemoryPressure();
};

} // namespace sq
