import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit
import "PlaylistIcons.js" as Icons

// One playlist in the add sheet: a filled check in the accent when it holds the item, an
// empty circle otherwise; the name; its count at the end. The whole card is the target.
Rectangle {
    id: row
    // {id, name, count, picked}
    property var entry: ({})
    property var tapAction: null

    implicitHeight: 52
    radius: 14
    color: ReciterPalette.card
    border.color: ReciterPalette.outline
    Accessible.role: Accessible.CheckBox
    Accessible.name: entry.name || ""
    Accessible.checked: !!entry.picked

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10
        FaIcon {
            objectName: "pickMark"
            glyph: Icons.glyph(row.entry.picked ? "circleCheck" : "circle")
            regular: !row.entry.picked
            size: 17
            color: row.entry.picked ? AppColors.accent : ReciterPalette.muted
        }
        Text {
            Layout.fillWidth: true
            text: row.entry.name || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: 600
        }
        Text {
            text: row.entry.count || ""
            textFormat: Text.PlainText
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof row.tapAction === "function") row.tapAction()
    }
}
