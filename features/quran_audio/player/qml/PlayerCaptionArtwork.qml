import QtQuick
import Qirfa.Theme

// The small reciter picture before a player's title: the name's first letter on an accent
// tint, 22 across, in a 16-high box that lets it overflow so the title row keeps its height.
Item {
    id: art
    property string reciterId: ""
    property string reciterName: ""
    implicitWidth: 22
    implicitHeight: 16
    Accessible.ignored: true

    Rectangle {
        anchors.centerIn: parent
        width: 22
        height: 22
        radius: 11
        color: Qt.alpha(AppColors.accent, 0.16)
        border.color: Qt.alpha(AppColors.accent, 0.35)
        border.width: 1
        Text {
            anchors.centerIn: parent
            text: art.reciterName !== "" ? art.reciterName.replace(/^ال/, "").charAt(0) : ""
            textFormat: Text.PlainText
            color: AppColors.accent
            font.pixelSize: 11
            font.weight: Font.Black
        }
    }
}
