import QtQuick
import Qirfa.Quran.Tray

// The band over the top of a rail joined on top of the cards: a 26 high translucent drag
// strip over an 18 high opaque strip holding the pill, 44 high in all.
Item {
    id: band
    property int detent: 0
    signal tapped()
    signal dragUpdated(real dy)
    signal dragEnded(real velocity)

    objectName: "ayah-tray-grab-band"
    height: 44
    Accessible.role: Accessible.Button
    Accessible.name: AyahTrayRules.grabberLabel(band.detent)
    Accessible.onPressAction: band.tapped()

    AyahTrayGrabArea {
        id: dragStrip
        width: parent.width
        height: 26
        endOnCancel: false
        onTapped: band.tapped()
        onDragUpdated: (dy) => band.dragUpdated(dy)
        onDragEnded: (velocity) => band.dragEnded(velocity)
    }
    AyahTrayGrabArea {
        y: 26
        width: parent.width
        height: 18
        endOnCancel: false
        onTapped: band.tapped()
        onDragUpdated: (dy) => band.dragUpdated(dy)
        onDragEnded: (velocity) => band.dragEnded(velocity)
        AyahTrayGrabberPill { anchors.centerIn: parent }
    }
}
