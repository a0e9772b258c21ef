import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Shared

// A tool or action of the tray as a list row: the icon in a 28-wide box, the title over the
// subtitle, an optional chevron to the end edge and a rule along the bottom. Dimmed rows
// (nothing for this ayah) are drawn faded.
Item {
    id: row
    property int icon: 0
    property string title: ""
    property string subtitle: ""
    property bool dimmed: false
    property bool chevron: false
    property color ink: "black"
    property color muted: "gray"
    property color line: "lightgray"
    property color iconColor: ink
    property var onTap: null

    implicitHeight: Math.max(48, column.implicitHeight + 16)
    opacity: CardActionRows.rowOpacity(dimmed)
    Accessible.role: Accessible.Button
    Accessible.name: subtitle.length > 0 ? title + "، " + subtitle : title
    Accessible.onPressAction: if (typeof onTap === "function") onTap()

    Rectangle {
        id: splash
        anchors.fill: parent
        color: row.ink
        opacity: area.pressed ? 0.08 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    Text {
        id: iconText
        width: 28
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        horizontalAlignment: Text.AlignHCenter
        text: row.icon > 0 ? String.fromCodePoint(row.icon) : ""
        font.family: FaFont.solidFamily
        font.styleName: "Solid"
        font.pixelSize: 15
        color: row.iconColor
    }
    Column {
        id: column
        anchors.left: iconText.right
        anchors.leftMargin: 10
        anchors.right: chevronText.visible ? chevronText.left : parent.right
        anchors.rightMargin: chevronText.visible ? 6 : 0
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            font.family: "Noto Sans Arabic"
            font.pixelSize: Math.round(13.5)
            font.weight: Font.Bold
            lineHeight: 1.6
            color: row.ink
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: row.subtitle
            textFormat: Text.PlainText
            font.family: "Noto Sans Arabic"
            font.pixelSize: Math.round(11.5)
            font.weight: Font.Medium
            lineHeight: 1.4
            color: row.muted
            wrapMode: Text.Wrap
        }
    }
    Text {
        id: chevronText
        visible: row.chevron
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        // Mirrored layouts flip the row; the chevron points to the end edge.
        text: String.fromCodePoint(row.LayoutMirroring.enabled ? Fa.chevronLeft : Fa.chevronRight)
        font.family: FaFont.solidFamily
        font.styleName: "Solid"
        font.pixelSize: 11
        color: row.muted
        opacity: 0.6
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Qt.rgba(row.line.r, row.line.g, row.line.b, 120 / 255)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (typeof row.onTap === "function") row.onTap()
    }
}
