import QtQuick
import Qirfa.QuranShell

// The outermost part of the desktop layout: the Ctrl shortcuts over its content, for as
// long as it lives. Shows nothing of its own; the tab count is the number of labels.
Item {
    id: root

    default property alias content: holder.data
    property var labels: []
    signal tabSelected(int tab)
    signal sidebarToggled()
    signal searchRequested()

    WindowsShortcuts {
        tabCount: root.labels.length
        onTabRequested: tab => root.tabSelected(tab)
        onSidebarToggleRequested: root.sidebarToggled()
        onSearchRequested: root.searchRequested()
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
