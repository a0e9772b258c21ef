import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// "أُنجز": today's ward is done.
Rectangle {
    property color accent: AppColors.accent
    implicitWidth: row.implicitWidth + 12
    implicitHeight: 18
    radius: height / 2
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.12)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: 0xF058; regular: true; size: 9; color: parent.parent.accent }
        Text { anchors.verticalCenter: parent.verticalCenter; text: "أُنجز"; font.pixelSize: 10; font.bold: true; color: parent.parent.accent }
    }
}
