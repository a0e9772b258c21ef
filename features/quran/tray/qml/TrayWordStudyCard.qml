import QtQuick
import Qirfa.Quran.Tray

// The word study tool's card: the host's word card in the card's chrome. Its back returns to
// the card it was opened from, its close leaves the tray.
TrayCarouselCard {
    id: card
    required property Component hostCard
    property var leaveTray: null

    Loader {
        objectName: "trayWordStudyCard"
        anchors.fill: parent
        sourceComponent: card.hostCard
        onLoaded: {
            item.back = () => card.overlay.backFromWordStudy()
            item.close = () => { if (typeof card.leaveTray === "function") card.leaveTray() }
        }
    }
}
