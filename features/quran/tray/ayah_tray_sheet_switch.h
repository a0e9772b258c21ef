#pragma once

// The switch the reader wraps the tray in, so that the tray leaves the screen by fading (a
// floating tray) or by sliding down with the fling's momentum (a docked one) while the
// reader's own transition stays at fully shown. The view drives `value` (0 gone .. 1 shown)
// and says when it runs in reverse; the switch answers the look of every frame.

#include "features/quran/tray/ayah_tray_motion.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

class AyahTraySheetSwitch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY frameChanged)
    Q_PROPERTY(bool reversing READ reversing WRITE setReversing NOTIFY frameChanged)
    Q_PROPERTY(double screenHeight READ screenHeight WRITE setScreenHeight NOTIFY frameChanged)
    Q_PROPERTY(bool going READ going NOTIFY frameChanged)
    Q_PROPERTY(bool dockedAtExit READ dockedAtExit NOTIFY frameChanged)
    Q_PROPERTY(double exitVelocity READ exitVelocity NOTIFY frameChanged)
    // The animation the reader's own transition sees: 1 while the tray is going.
    Q_PROPERTY(double heldValue READ heldValue NOTIFY frameChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY frameChanged)
    Q_PROPERTY(double translation READ translation NOTIFY frameChanged)
    Q_PROPERTY(bool acceptsPointers READ acceptsPointers NOTIFY frameChanged)

public:
    explicit AyahTraySheetSwitch(QObject* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    bool reversing() const { return m_reversing; }
    // Reverse, the first time: the tray is being removed, docked or not as it was last laid
    // out, with the velocity it was flung away with (read once, then reset).
    void setReversing(bool reversing);
    double screenHeight() const { return m_screenHeight; }
    void setScreenHeight(double height);

    bool going() const { return m_going; }
    bool dockedAtExit() const { return m_dockedAtExit; }
    double exitVelocity() const { return m_exitVelocity; }
    double heldValue() const { return m_going ? 1.0 : m_value; }
    double opacity() const { return frame().opacity; }
    double translation() const { return frame().translation; }
    bool acceptsPointers() const { return frame().acceptsPointers; }

    // What the tray writes for the switch: its last layout's dock and the fling's velocity.
    Q_INVOKABLE static void setExitDocked(bool docked) { AyahTrayExit::docked() = docked; }
    Q_INVOKABLE static void setExitVelocity(double velocity) { AyahTrayExit::velocity() = velocity; }

signals:
    void frameChanged();

private:
    AyahTraySwitchFrame frame() const
    {
        return ayahTraySwitchFrame(m_going, m_dockedAtExit, m_exitVelocity, m_screenHeight, m_value);
    }

    double m_value = 0;
    bool m_reversing = false;
    double m_screenHeight = 0;
    bool m_going = false;
    bool m_dockedAtExit = false;
    double m_exitVelocity = 0;
};

} // namespace sq
