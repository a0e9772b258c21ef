import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Khatma

// The flame and the days in a row.
Rectangle {
    property string text
    readonly property color flame: KhatmaStyle.streakOrange
    implicitWidth: row.implicitWidth + 12
    implicitHeight: 18
    radius: height / 2
    color: Qt.rgba(flame.r, flame.g, flame.b, 0.12)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: 0xF06D; size: 9; color: KhatmaStyle.streakOrange }
        Text { objectName: "streakText"; anchors.verticalCenter: parent.verticalCenter; text: parent.parent.text; font.pixelSize: 10; font.bold: true; color: KhatmaStyle.streakText }
    }
}
