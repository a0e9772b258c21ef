import QtQuick
import QtQuick.Controls

// The screen's own sheet, when the chrome gives none: a modal panel in the surface rising from
// the bottom, with 20-pixel top corners, right to left, inside the bottom safe area.
Popup {
    id: sheet
    property QtObject style: null
    property Component content: null

    function showContent(component) {
        content = component
        open()
    }

    objectName: "support-own-sheet"
    parent: Overlay.overlay
    modal: true
    dim: true
    width: parent ? Math.min(parent.width, 680) : 360
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: parent ? Math.min(parent.height * 0.7, body.implicitHeight + 20) : 300
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: content = null

    background: Rectangle {
        color: sheet.style.surface
        radius: 20
        // Square lower corners: the panel stands on the window's bottom edge.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: parent.color
        }
    }
    contentItem: Flickable {
        contentWidth: width
        contentHeight: body.implicitHeight
        clip: true
        Loader {
            id: body
            width: parent.width
            sourceComponent: sheet.content
        }
    }
}
