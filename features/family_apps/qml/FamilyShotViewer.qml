import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.FamilyApps

// The screenshot viewer: a black full-window page, right to left, fading in over 220 ms and
// out over 180 ms; the close button at the top's end side, a pager of whole pages from the
// start index, and the page dots.
Popup {
    id: viewer

    property var urls: []
    property url iconSource
    property int startIndex: 0
    readonly property int currentIndex: pager.currentIndex
    readonly property alias pager: pager

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    // Holds the keyboard while open: Escape closes it and the arrows page.
    focus: true
    dim: false
    padding: 0
    closePolicy: Popup.CloseOnEscape
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 180 } }
    onOpened: pager.positionViewAtIndex(startIndex, ListView.Beginning)
    onAboutToShow: pager.currentIndex = startIndex

    background: Rectangle { color: "black" }

    contentItem: Item {
        objectName: "family-viewer"
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        Rectangle {
            id: close
            objectName: "family-viewer-close"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 38
            height: 38
            radius: 19
            color: Qt.rgba(1, 1, 1, 0.14)
            FaIcon {
                anchors.centerIn: parent
                glyph: 0xF00D
                size: 16
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: viewer.close()
            }
        }

        ListView {
            id: pager
            objectName: "family-viewer-pager"
            anchors.top: close.bottom
            anchors.bottom: dots.top
            anchors.bottomMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            // The mirroring above lays it out right to left (an explicit RightToLeft would be
            // mirrored back to left to right).
            orientation: ListView.Horizontal
            focus: true
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 250
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: viewer.urls
            delegate: Item {
                id: page
                required property var modelData
                required property int index
                readonly property size fit: FamilyGeometry.viewerFit(pager.width, pager.height)
                width: pager.width
                height: pager.height
                FamilyShot {
                    objectName: "family-viewer-shot-" + page.index
                    anchors.centerIn: parent
                    width: page.fit.width
                    height: page.fit.height
                    url: page.modelData
                    iconSource: viewer.iconSource
                    cornerRadius: 22
                    outline: false
                }
            }
        }

        Row {
            id: dots
            objectName: "family-viewer-dots"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            Repeater {
                model: viewer.urls.length
                Rectangle {
                    required property int index
                    readonly property bool current: index === pager.currentIndex
                    width: current ? 16 : 6
                    height: 6
                    radius: 3
                    color: Qt.rgba(1, 1, 1, current ? 0.9 : 0.35)
                    Behavior on width { NumberAnimation { duration: 180 } }
                    Behavior on color { ColorAnimation { duration: 180 } }
                }
            }
        }
    }
}
