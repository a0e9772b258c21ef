import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.QuranShell

// One tile of the two grid layouts: a square portrait (selected ring, playing badge; the
// shared-element tag only in place, never on the carried copy) with its shadow when lifted,
// the "جديد" tag at the top end, "غير مكتمل" at the bottom start and the selected tick at the
// top start; below, the name on up to two lines and the short subtitle. Compact (narrower
// than 130) it takes the smaller radius, tick and type.
Item {
    id: cell
    property var row: ({})
    // -1 in place; 0..1 for the carried copy.
    property real lift: -1
    property bool compact: false
    readonly property bool carriedCopy: lift >= 0

    Accessible.role: Accessible.Button
    Accessible.name: row.name || ""
    Accessible.selected: row.selected === true

    LiftShadow {
        x: portrait.x
        y: portrait.y
        width: portrait.width
        height: portrait.height
        lift: cell.lift
        radius: portrait.radius
    }
    ReciterPortrait {
        id: portrait
        objectName: "reciterCellPortrait"
        width: cell.width
        height: cell.width
        size: cell.width
        radius: cell.compact ? 18 : 22
        voiceId: cell.row.id || ""
        name: cell.row.name || ""
        imageUrl: cell.row.imageUrl || ""
        selected: cell.row.selected === true
        playingBadge: cell.row.playing === true
        // The copy in the overlay must not take the tile's shared-element tag.
        SharedElement.tag: cell.carriedCopy ? "" : heroTag
    }
    ReciterTag {
        visible: cell.row.isNew === true
        anchors.right: portrait.right
        anchors.top: portrait.top
        anchors.margins: 8
        text: "جديد"
        accent: true
        compact: cell.compact
    }
    ReciterTag {
        visible: cell.row.incomplete === true
        anchors.left: portrait.left
        anchors.bottom: portrait.bottom
        anchors.margins: 8
        text: "غير مكتمل"
        compact: cell.compact
    }
    SelectedTick {
        visible: cell.row.selected === true
        anchors.left: portrait.left
        anchors.top: portrait.top
        anchors.margins: 6
        diameter: cell.compact ? 20 : 24
    }
    Column {
        anchors.top: portrait.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 1
        Text {
            width: parent.width
            text: cell.row.name || ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: cell.compact ? 13 : 15
            font.weight: Font.Bold
            lineHeight: 0.95
        }
        Text {
            width: parent.width
            text: (cell.compact ? cell.row.compactSubtitle : cell.row.shortSubtitle) || ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: cell.compact ? 11 : 12
        }
    }
}
