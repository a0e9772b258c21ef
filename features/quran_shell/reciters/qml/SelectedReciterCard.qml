import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.QuranShell
import "RecitersTabIcons.js" as Icons

// The selected reciter above the grid: a 64 portrait, "القارئ المحدد", the name and the
// surahs on the device (a bar of valid over the total and its line); the whole card opens
// the reciter's page.
GlassGroupCard {
    id: card
    property string reciterId: ""
    property string name: ""
    property string imageUrl: ""
    property real fraction: 0
    property string line: ""
    property var tapAction: null

    objectName: "selectedReciterCard"
    implicitHeight: Math.max(64, texts.implicitHeight) + 28
    color: ReciterPalette.card
    cornerRadius: 20
    borderSide: ({ color: Qt.alpha(AppColors.accent, ReciterPalette.dark ? 0.32 : 0.26), width: 1 })
    Accessible.role: Accessible.Button
    Accessible.name: "القارئ المحدد " + name
    Accessible.onPressAction: area.clicked(null)

    ReciterPortrait {
        id: portrait
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        voiceId: card.reciterId
        name: card.name
        imageUrl: card.imageUrl
        size: 64
        radius: 18
        selected: true
    }
    Column {
        id: texts
        anchors.left: portrait.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            text: "القارئ المحدد"
            textFormat: Text.PlainText
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            font.weight: Font.Bold
        }
        Text {
            objectName: "selectedReciterName"
            width: parent.width
            text: card.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: Font.Black
        }
        Item { width: 1; height: 2 }
        ReciterProgressBar {
            width: parent.width
            barHeight: 5
            value: card.fraction
        }
        Text {
            objectName: "selectedReciterLine"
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
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.glyph("chevronLeft")
        size: 13
        color: ReciterPalette.muted
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof card.tapAction === "function") card.tapAction()
    }
}
