import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranShell

// One row of the desktop sidebar: icon, label and hint laid out at the content width and
// clipped, so the icon keeps its place while the sidebar narrows. Labels fade out when
// collapsed, when only a tooltip names the row. A tap gives the selection click first.
Item {
    id: row

    property int icon: 0
    property bool regularIcon: false
    property string label: ""
    property string hint: ""
    property bool selected: false
    property bool collapsed: false
    signal tapped()

    readonly property bool hovered: mouse.containsMouse
    // Collapsed, the icon sits centred in the narrow strip.
    readonly property real inset: collapsed ? (DesktopSidebarRules.collapsedWidth - 16 - 24) / 2 : 10
    readonly property color ink: selected ? AppColors.accent : Qt.alpha(AppColors.textPrimary, 0.86)

    height: DesktopSidebarRules.rowHeight
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: activate()

    function activate() {
        DesktopSidebarRules.rowTapped()
        row.tapped()
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: row.selected ? AppColors.chrome.accentWash(0.16)
             : row.hovered ? AppColors.chrome.inkWash(0.06) : "transparent"
        Behavior on color { ColorAnimation { duration: DesktopSidebarRules.animationMs; easing.type: Easing.OutCubic } }
    }

    Item {
        id: content
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: DesktopSidebarRules.contentWidth - 16

        FaIcon {
            id: glyph
            objectName: "sidebarRowGlyph"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: row.inset
            Behavior on anchors.rightMargin { NumberAnimation { duration: DesktopSidebarRules.animationMs; easing.type: Easing.OutCubic } }
            width: 24
            size: 17
            glyph: row.icon
            regular: row.regularIcon
            color: row.ink
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: glyph.left
            anchors.rightMargin: 10
            layoutDirection: Qt.RightToLeft
            spacing: 8
            opacity: row.collapsed ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: DesktopSidebarRules.animationMs; easing.type: Easing.OutCubic } }
            Text {
                text: row.label
                textFormat: Text.PlainText
                elide: Text.ElideNone
                color: row.ink
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: row.selected ? 600 : 500
            }
            Text {
                visible: row.hint.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: row.hint
                textFormat: Text.PlainText
                color: AppColors.textMuted
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.activate()
    }

    ToolTip.visible: DesktopSidebarRules.showsTooltip(row.collapsed) && row.hovered && row.label.length > 0
    ToolTip.delay: DesktopSidebarRules.tooltipDelayMs
    ToolTip.text: row.label
}
