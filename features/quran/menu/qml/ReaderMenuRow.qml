import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One entry of the menu: its tinted tile and glyph, the title over its one-line hint, and a
// chevron for a submenu.
Item {
    id: row
    property var entry: ({})
    signal chosen()

    readonly property bool submenu: entry.submenu === true
    readonly property bool hasSubtitle: (entry.subtitle || "") !== ""

    objectName: "menu-row-" + (entry.id || "")
    width: parent ? parent.width : 0
    implicitHeight: Math.max(32, texts.implicitHeight) + 16
    Accessible.role: Accessible.Button
    Accessible.name: entry.title || ""
    Accessible.description: entry.subtitle || ""
    Accessible.onPressAction: row.chosen()

    Rectangle {
        anchors.fill: parent
        color: AppColors.textPrimary
        opacity: area.pressed ? 0.08 : (area.containsMouse ? 0.04 : 0)
    }
    Rectangle {
        id: tile
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 9
        color: KitRules.opacity(row.entry.tint || AppColors.accent, 0.14)
        FaIcon {
            anchors.centerIn: parent
            glyph: row.entry.glyph || 0
            regular: row.entry.regular === true
            size: 15
            color: row.entry.tint || AppColors.accent
        }
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: chevron.visible ? chevron.left : parent.right
        anchors.rightMargin: chevron.visible ? 8 : 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.entry.title || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: Font.Bold
            height: 21
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            width: parent.width
            visible: row.hasSubtitle
            text: row.entry.subtitle || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            maximumLineCount: 1
            elide: Text.ElideRight
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            height: visible ? 18 : 0
            verticalAlignment: Text.AlignVCenter
        }
    }
    FaIcon {
        id: chevron
        visible: row.submenu
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF053
        size: 11
        color: AppColors.textMuted
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.chosen()
    }
}
