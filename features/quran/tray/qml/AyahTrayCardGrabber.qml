import QtQuick
import Qirfa.Quran.Tray

// The grabber on the card's edge that faces the ayah: a 132 wide opaque touch area with the
// pill in its centre. A tap steps the detent; a drag moves the card; a cancelled drag ends
// with velocity 0.
Item {
    id: grabber
    property int detent: 0
    signal tapped()
    signal dragUpdated(real dy)
    signal dragEnded(real velocity)

    width: 132
    height: 20
    Accessible.role: Accessible.Button
    Accessible.name: AyahTrayRules.grabberLabel(grabber.detent)
    Accessible.onPressAction: grabber.tapped()

    AyahTrayGrabArea {
        anchors.fill: parent
        endOnCancel: true
        onTapped: grabber.tapped()
        onDragUpdated: (dy) => grabber.dragUpdated(dy)
        onDragEnded: (velocity) => grabber.dragEnded(velocity)
    }
    AyahTrayGrabberPill { anchors.centerIn: parent }
}
