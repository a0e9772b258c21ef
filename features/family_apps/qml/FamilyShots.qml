import QtQuick
import Qirfa.FamilyApps

// The screenshot strip: one thumbnail per screenshot, 10 apart, as tall as one thumbnail even
// when there are none; its own padding is the side inset. A tap opens the viewer there.
ListView {
    id: strip

    property var urls: []
    property url iconSource
    property real sideInset: 20
    property real shotWidth: 140
    property real shotHeight: 140 * 13 / 6
    signal opened(int index)

    objectName: "family-shots"
    height: shotHeight
    orientation: ListView.Horizontal
    spacing: 10
    clip: false
    leftMargin: sideInset
    rightMargin: sideInset
    boundsBehavior: Flickable.StopAtBounds
    model: urls
    delegate: FamilyShot {
        required property var modelData
        required property int index
        objectName: "family-shot-" + index
        width: strip.shotWidth
        height: strip.shotHeight
        url: modelData
        iconSource: strip.iconSource
        cornerRadius: 16
        outline: true
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: strip.opened(parent.index)
        }
    }
}
