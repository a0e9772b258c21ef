import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// A tafsir voice in the reciters tab: its 48 portrait (corner 12, the playing badge while it
// plays), the name over its on-device line; the accent outline at 55 % when it is the selected
// voice. A tap opens the voice's page.
Rectangle {
    id: card
    property string voiceId: ""
    property string name: ""
    property string line: ""
    property bool selected: false
    property bool playing: false
    property var openAction: null

    implicitHeight: 72
    radius: 20
    color: ReciterPalette.card
    border.width: selected ? 1.5 : 1
    border.color: selected ? Qt.alpha(AppColors.accent, 0.55) : ReciterPalette.outline
    scale: area.pressed ? 0.98 : 1
    Behavior on scale { NumberAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: "التفسير بصوت " + name
    Accessible.selected: selected
    Accessible.onPressAction: area.clicked(null)

    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof card.openAction === "function") card.openAction()
    }
    ReciterPortrait {
        id: portrait
        objectName: "tafsirVoiceCardPortrait"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        voiceId: card.voiceId
        name: card.name
        size: 48
        radius: 12
        playingBadge: card.playing
    }
    Column {
        anchors.left: portrait.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: card.name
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
            text: card.line
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
    }
}
