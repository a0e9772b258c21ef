import QtQuick

// The week's change against the older week, on a pill of its own colour at 12 %.
Item {
    id: badge
    property alias text: label.text
    property color color
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(badge.color.r, badge.color.g, badge.color.b, 0.12)
    }
    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 11
        font.weight: Font.ExtraBold
        color: badge.color
    }
}
