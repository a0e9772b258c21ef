import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared

// One tool of the tray as a grid cell: its line glyph with the badge over the glyph's top end
// corner, the title under it. A dimmed tool is drawn faded and still takes taps.
// `row`: {icon, regular, count, glyph, title, subtitle, dimmed, dark, ink, onTap}.
Item {
    id: cell
    property var row: ({})
    property int lines: 1
    property bool dense: false
    property real textScale: 1
    readonly property string badgeText: CardActionRows.badge(row.count === undefined || row.count === null ? -1 : row.count,
                                                             row.subtitle || "")
    readonly property int glyph: row.glyph !== undefined && row.glyph !== null
                                 ? row.glyph : ActionGrids.glyphFor(row.icon || 0, row.regular === true)
    readonly property color ink: row.ink || "black"
    readonly property alias badge: badgeLabel
    readonly property alias titleLabel: title

    implicitHeight: ActionGrids.fixedHeight(lines) ? 78
                                                   : Math.max(ActionGrids.cellHeight(lines, dense), content.implicitHeight + 20)
    opacity: CardActionRows.cellOpacity(row.dimmed === true)
    Accessible.role: Accessible.Button
    Accessible.name: (row.subtitle || "").length > 0 ? row.title + "، " + row.subtitle : (row.title || "")
    Accessible.onPressAction: if (typeof row.onTap === "function") row.onTap()

    Rectangle {
        anchors.fill: parent
        color: cell.ink
        opacity: area.pressed ? 0.08 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: parent.width - 12
        spacing: cell.dense ? 4 : 7
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 22
            height: 22
            TrayGlyphIcon {
                id: icon
                anchors.fill: parent
                glyph: cell.glyph
                size: 22
                color: Qt.rgba(cell.ink.r, cell.ink.g, cell.ink.b, 0.82)
            }
            Text {
                id: badgeLabel
                objectName: "cellBadge"
                visible: text.length > 0
                anchors.top: icon.top
                anchors.topMargin: -8
                anchors.right: icon.right
                anchors.rightMargin: -16
                text: cell.badgeText
                textFormat: Text.PlainText
                font.pixelSize: Math.round(11.5)
                font.weight: Font.ExtraBold
                color: AppColors.primary
                Accessible.ignored: true
            }
        }
        Text {
            id: title
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: cell.row.title || ""
            textFormat: Text.PlainText
            // A word wider than a narrow cell shrinks the title instead of breaking inside it.
            font.pixelSize: Math.max(9, Math.floor(Math.round(12.5 * cell.textScale) * Math.min(1, width / Math.max(1, widestWord.implicitWidth))))
            font.weight: Font.DemiBold
            color: cell.ink
            wrapMode: Text.Wrap
            maximumLineCount: Math.max(1, cell.lines)
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
    // The title's words one to a line at the cell's size: its width is the widest word's.
    Text {
        id: widestWord
        visible: false
        text: (cell.row.title || "").trim().split(/\s+/).join("\n")
        textFormat: Text.PlainText
        font.pixelSize: Math.round(12.5 * cell.textScale)
        font.weight: Font.DemiBold
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (typeof cell.row.onTap === "function") cell.row.onTap()
    }
}
