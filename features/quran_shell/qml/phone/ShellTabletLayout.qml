import QtQuick
import Qirfa.Theme
import Qirfa.QuranShell

// The tablet layout: the tab stack under the floating glass rail at the right edge. The tabs
// are kept clear of the rail on both sides; the reader tab spans the whole width while the
// window is taller than wide. The rail hides while the reader hides its bars.
Rectangle {
    id: layout

    property QuranShellState shellState
    property var barItems: []
    property real safeTop: 0
    property real safeBottom: 0
    property real safeRight: 0
    readonly property Item tabHost: tabLayer
    readonly property Item rail: glassRail
    // The insets of the tabs and of the reader, as {left, top, right, bottom}.
    readonly property var tabInsets: glassRail.geometry.clearOfInsets(0, 0, 0, 0)
    readonly property var readerInsets: glassRail.geometry.readerInsets(width, height, 0, 0, 0, 0)

    objectName: "shell-tablet-layout"
    color: AppColors.background
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Item {
        id: tabLayer
        anchors.fill: parent
        anchors.leftMargin: layout.tabInsets.left
        anchors.rightMargin: layout.tabInsets.right
        anchors.topMargin: layout.tabInsets.top
        anchors.bottomMargin: layout.tabInsets.bottom
    }

    FloatingGlassRail {
        id: glassRail
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        items: layout.barItems
        selectedIndex: layout.shellState ? layout.shellState.barPosition : 0
        topInset: layout.safeTop
        bottomInset: layout.safeBottom
        rightInset: layout.safeRight
        hidden: layout.shellState ? !layout.shellState.navVisible : false
        blurSource: tabLayer
        onSelected: index => layout.shellState.onTabSelected(index)
    }
}
