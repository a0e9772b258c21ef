import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.QuranShell
import "RecitersTabIcons.js" as Icons

// One row of the two list layouts: a card (accent border when selected) with, in the list
// layout, a 56 portrait at the start; the name line (a speaker while playing when there is
// no portrait, the "جديد" tag, and "غير مكتمل" without a portrait), the subtitle (in the
// accent for an incomplete voice), the selected tick, and a grip while arranging or a
// chevron. Its shadow grows with the lift.
Item {
    id: rowView
    property var row: ({})
    property real lift: -1
    property bool withPortrait: true
    property bool arranging: false
    readonly property bool carriedCopy: lift >= 0

    Accessible.role: Accessible.Button
    Accessible.name: row.name || ""
    Accessible.selected: row.selected === true

    LiftShadow {
        anchors.fill: card
        lift: rowView.lift
        radius: 20
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 20
        color: ReciterPalette.card
        border.width: 1
        border.color: rowView.row.selected === true
                      ? Qt.alpha(AppColors.accent, ReciterPalette.dark ? 0.32 : 0.26) : ReciterPalette.outline
    }
    ReciterPortrait {
        id: portrait
        visible: rowView.withPortrait
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        size: 56
        radius: 16
        voiceId: rowView.row.id || ""
        name: rowView.row.name || ""
        imageUrl: rowView.row.imageUrl || ""
        selected: rowView.row.selected === true
        playingBadge: rowView.row.playing === true
        SharedElement.tag: rowView.carriedCopy ? "" : heroTag
    }
    Column {
        anchors.left: rowView.withPortrait ? portrait.right : parent.left
        anchors.leftMargin: rowView.withPortrait ? 12 : 16
        anchors.right: ends.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Row {
            width: parent.width
            spacing: 6
            FaIcon {
                visible: !rowView.withPortrait && rowView.row.playing === true
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.glyph("volume")
                size: 12
                color: AppColors.accent
            }
            Text {
                id: nameText
                width: Math.min(implicitWidth, parent.width - 90)
                anchors.verticalCenter: parent.verticalCenter
                text: rowView.row.name || ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: ReciterPalette.text
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            ReciterTag {
                visible: rowView.row.isNew === true
                anchors.verticalCenter: parent.verticalCenter
                text: "جديد"
                accent: true
                compact: true
            }
            ReciterTag {
                visible: !rowView.withPortrait && rowView.row.incomplete === true
                anchors.verticalCenter: parent.verticalCenter
                text: "غير مكتمل"
                compact: true
            }
        }
        Text {
            width: parent.width
            text: rowView.row.subtitle || ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: rowView.row.incomplete === true ? AppColors.accent : ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
        }
    }
    Row {
        id: ends
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        SelectedTick {
            visible: rowView.row.selected === true
            anchors.verticalCenter: parent.verticalCenter
            diameter: 22
        }
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: Icons.glyph(rowView.arranging ? "grip" : "chevronLeft")
            size: 13
            color: ReciterPalette.muted
        }
    }
}
