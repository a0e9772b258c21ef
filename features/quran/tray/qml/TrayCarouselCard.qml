import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Tray

// A card's chrome: a glass superellipse in the card colour with the tray's shadow, inset 6 on
// both sides, its radius by the rail's join, a bottom inset and the page dots laid over its
// foot. In part mode (a member inside a merged card, which keeps the chrome) the child is
// shown bare; every other card has its chrome.
Item {
    id: card
    required property TrayCardKit kit
    property int page: 0
    property bool partMode: false
    default property alias content: body.data
    readonly property AyahTrayOverlayState overlay: kit.overlay
    readonly property bool joinedOnTop: overlay.railJoinedOnTop
    readonly property real fullRadius: overlay.sheetRadius
    // A joined rail takes the first card's top corners.
    readonly property real topRadius: joinedOnTop && page === 0 ? 0 : fullRadius
    readonly property real footGap: overlay.footGap
    readonly property real bottomInset: partMode ? 0 : footGap + (kit.compact ? 14 : 0)
    readonly property real pushDown: !partMode && joinedOnTop && page > 0 ? overlay.joinGap : 0

    AyahTrayShadow {
        visible: !card.partMode
        anchors.fill: face
        radius: card.fullRadius
        glow: card.kit.accent
        dark: card.kit.dark
    }
    Item {
        id: face
        visible: !card.partMode
        anchors { fill: parent; leftMargin: 6; rightMargin: 6; topMargin: card.pushDown }
        clip: true
        GlassSurface {
            // The top corners of a joined card are square: its rail sits on them.
            anchors { fill: parent; topMargin: card.topRadius === 0 ? -card.fullRadius : 0 }
            radius: card.fullRadius
            superellipse: true
            tint: card.kit.card
        }
    }
    // A right press on the card is the tray's: it must not fall through to the page under it
    // (which selects the ayah under the pointer) or to the tray's ground (which dismisses).
    MouseArea {
        objectName: "trayCardRightCatcher"
        anchors.fill: face
        acceptedButtons: Qt.RightButton
    }
    Item {
        id: body
        anchors {
            fill: parent
            leftMargin: card.partMode ? 0 : 6; rightMargin: card.partMode ? 0 : 6
            topMargin: card.pushDown; bottomMargin: card.bottomInset
        }
        clip: true
    }
    TrayPageDots {
        objectName: "trayPageDots"
        visible: !card.partMode
        kit: card.kit
        count: card.overlay.cardCount
        current: card.overlay.cardIndex
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: card.footGap > 0 ? (card.footGap + 14) / 2 - 2 : 5
    }
}
