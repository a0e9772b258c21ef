import QtQuick
import Qirfa.Quran.Tray

// The word study tool's card: the host's word card in the card's chrome. Its back steps to the
// first card, its close leaves the tray.
TrayCarouselCard {
    id: card
    required property Component hostCard
    property var leaveTray: null

    Loader {
        objectName: "trayWordStudyCard"
        anchors.fill: parent
        sourceComponent: card.hostCard
        onLoaded: {
            item.back = () => card.overlay.openCard(0)
            item.close = () => { if (typeof card.leaveTray === "function") card.leaveTray() }
        }
    }
}
