import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit

// A fully rounded pill with a 13-pixel icon and a one-line label: the accent on an accent
// wash at 13 % when active, muted on the card colour otherwise; the fill follows in 200 ms.
Rectangle {
    id: pill
    property int glyph: 0
    property string label
    property bool active: false
    property var tapAction: null

    implicitHeight: 38
    radius: height / 2
    color: active ? KitRules.opacity(AppColors.accent, 0.13) : ReciterPalette.card
    border.color: active ? "transparent" : ReciterPalette.outline
    Behavior on color { ColorAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: active

    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, pill.width - 20)
        spacing: 7
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: pill.glyph
            size: 13
            color: pill.active ? AppColors.accent : ReciterPalette.muted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, pill.width - 40)
            text: pill.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: pill.active ? AppColors.accent : ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 600
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof pill.tapAction === "function") pill.tapAction()
    }
}
