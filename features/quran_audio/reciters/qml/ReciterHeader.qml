import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "ReciterIcons.js" as Icons

// The reciter screen's header: the 88-wide portrait (highlighted when selected), the name
// (two lines at most), the riwayah and what the voice can do, and "القارئ المحدد" when it is
// the selected voice.
Row {
    id: header
    property var page: null
    spacing: 14
    LayoutMirroring.enabled: true

    ReciterPortrait {
        id: portrait
        objectName: "reciterHeaderPortrait"
        voiceId: header.page ? header.page.reciterId : ""
        name: header.page ? header.page.reciterName : ""
        imageUrl: header.page ? header.page.imageUrl : ""
        size: 88
        radius: 22
        selected: header.page ? header.page.selected : false
        SharedElement.tag: heroTag
    }
    Column {
        width: header.width - portrait.width - header.spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            width: parent.width
            text: header.page ? header.page.reciterName : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: Font.Black
        }
        Text {
            width: parent.width
            text: header.page ? header.page.capabilityLine : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
        Rectangle {
            visible: header.page ? header.page.selected : false
            width: selectedRow.implicitWidth + 18
            height: 24
            radius: 12
            color: Qt.alpha(AppColors.accent, 0.12)
            Row {
                id: selectedRow
                anchors.centerIn: parent
                spacing: 5
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: Icons.glyph("check")
                    size: 10
                    color: AppColors.accent
                }
                Text {
                    text: "القارئ المحدد"
                    textFormat: Text.PlainText
                    color: AppColors.accent
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }
    }
}
