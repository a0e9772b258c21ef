import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "ReciterIcons.js" as Icons

// One tafsir voice as a tile: a 46 portrait, the name over its on-device line, a check when
// selected (filled with the accent wash and an accent border), and a chevron button to the
// voice's page ("صفحة " and the name). A tap on the tile runs the tap action.
Rectangle {
    id: tile
    property string voiceId: ""
    property string name: ""
    property string line: ""
    property bool selected: false
    property var tapAction: null
    property var openAction: null

    implicitHeight: 70
    radius: 20
    color: selected ? Qt.alpha(AppColors.accent, ReciterPalette.dark ? 0.14 : 0.08) : ReciterPalette.card
    border.width: 1
    border.color: selected ? Qt.alpha(AppColors.accent, 0.6) : ReciterPalette.outline
    scale: area.pressed ? 0.98 : 1
    Behavior on scale { NumberAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.selected: selected

    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof tile.tapAction === "function") tile.tapAction()
    }
    ReciterPortrait {
        id: portrait
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        voiceId: tile.voiceId
        name: tile.name
        size: 46
        radius: 12
    }
    Column {
        anchors.left: portrait.right
        anchors.leftMargin: 10
        anchors.right: ends.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: tile.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: tile.line
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
    }
    Row {
        id: ends
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        FaIcon {
            visible: tile.selected
            anchors.verticalCenter: parent.verticalCenter
            glyph: Icons.glyph("circleCheck")
            size: 15
            color: AppColors.accent
        }
        QirfaAdaptiveIconButton {
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF053
            iconSize: 12
            diameter: 34
            tooltip: "صفحة " + tile.name
            color: ReciterPalette.muted
            pressAction: function () { if (typeof tile.openAction === "function") tile.openAction() }
        }
    }
}
