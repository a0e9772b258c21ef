import QtQuick
import Qirfa.Theme
import Qirfa.QuranShell

// The desktop sidebar at the window's right edge: one row per destination, the lower section
// while expanded (empty space while collapsed), and the collapse toggle at the bottom. Its
// width animates between 68 and 320; a hairline parts it from the content. While the reader
// has an ayah selected the sidebar is dimmed; the dim lets pointers through.
Rectangle {
    id: sidebar

    property var destinations: []
    property int selectedIndex: 0
    property bool collapsed: false
    property bool dimmed: false
    property Component lowerSection: null
    signal selected(int index)
    signal toggleRequested()

    readonly property var toggle: DesktopSidebarRules.toggleDestination(collapsed)

    objectName: "desktopSidebar"
    // Its rows set their own right-to-left order, and it sits at the window's right edge
    // whatever the application's mirroring: nothing inside is mirrored again.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    width: DesktopSidebarRules.widthFor(collapsed)
    Behavior on width { NumberAnimation { duration: DesktopSidebarRules.animationMs; easing.type: Easing.OutCubic } }
    color: AppColors.background
    clip: true

    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: AppColors.border
    }

    Column {
        id: rows
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 2
        Repeater {
            model: sidebar.destinations
            delegate: SidebarRow {
                required property var modelData
                required property int index
                objectName: "sidebarRow" + index
                width: rows.width
                icon: modelData.icon
                regularIcon: modelData.regularIcon
                label: modelData.label
                hint: modelData.hint
                selected: index === sidebar.selectedIndex
                collapsed: sidebar.collapsed
                onTapped: sidebar.selected(index)
            }
        }
    }

    // Collapsing removes the lower section at once; its space stays empty.
    Loader {
        id: lower
        anchors.top: rows.bottom
        anchors.topMargin: 12
        anchors.bottom: toggleRow.top
        anchors.bottomMargin: 8
        anchors.right: parent.right
        width: DesktopSidebarRules.expandedWidth
        active: !sidebar.collapsed && sidebar.lowerSection !== null
        sourceComponent: sidebar.lowerSection
    }

    SidebarRow {
        id: toggleRow
        objectName: "sidebarToggle"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        icon: sidebar.toggle.icon
        label: sidebar.toggle.label
        collapsed: sidebar.collapsed
        onTapped: sidebar.toggleRequested()
    }

    Rectangle {
        objectName: "sidebarDim"
        anchors.fill: parent
        color: "black"
        opacity: DesktopSidebarRules.dimOpacity
        visible: sidebar.dimmed
    }
}
