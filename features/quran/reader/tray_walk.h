#pragma once

// The screen's tray walk, which every leaf follows: each step moves the serial (a leaf acts
// on a serial it has not seen) and records the last step, -1 for the previous ayah or +1 for
// the next. The ayah handed to the leaf of another page is the screen selection's
// (ReaderSelection::handTo). UI thread only.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TrayWalk : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    Q_PROPERTY(int serial READ serial NOTIFY stepped)
    Q_PROPERTY(int lastStep READ lastStep NOTIFY stepped)

public:
    using QObject::QObject;

    int serial() const { return m_serial; }
    int lastStep() const { return m_step; }
    void step(int step)
    {
        m_step = step;
        ++m_serial;
        emit stepped();
    }

signals:
    void stepped();

private:
    int m_serial = 0;
    int m_step = 0;
};

} // namespace sq
