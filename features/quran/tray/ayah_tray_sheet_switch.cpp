/*
 * Stores what the view drives and announces each real change. The first reverse latches how the
 * tray leaves, and the look of a frame is worked out on reading, from the latched exit and the
 * current value.
 */
#include "features/quran/tray/ayah_tray_sheet_switch.h"

namespace sq {

AyahTraySheetSwitch::AyahTraySheetSwitch(QObject* parent)
    : QObject(parent)
{
}

void AyahTraySheetSwitch::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit frameChanged();
}

void AyahTraySheetSwitch::setReversing(bool reversing)
{
    if (reversing == m_reversing)
        return;
    m_reversing = reversing;
    if (reversing && !m_going) {
        m_going = true;
        m_dockedAtExit = AyahTrayExit::docked();
        m_exitVelocity = AyahTrayExit::velocity();
        // Left in the shared slot, this speed would also drive a later exit.
        AyahTrayExit::velocity() = 0;
    } else if (!reversing) {
        // Shown again (a removal reversed before it ended included): the reader's own
        // transition runs.
        m_going = false;
    }
    emit frameChanged();
}

void AyahTraySheetSwitch::setScreenHeight(double height)
{
    if (height == m_screenHeight)
        return;
    m_screenHeight = height;
    emit frameChanged();
}

} // namespace sq
