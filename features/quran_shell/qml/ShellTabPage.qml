import QtQuick
import Qirfa.Kit
import Qirfa.QuranShell

// One tab of the stack: shown (and its glass drawn) only while it is the selected tab, kept
// alive otherwise; around it the player clearance, which asks for room only while active.
// `visited` turns true the first time the tab is shown and stays so: a tab whose view is
// built on demand builds it then and keeps it (and its state) from there on.
GlassStackVisibility {
    id: page

    property int tab: 0
    property int current: 0
    property bool clearanceActive: false
    readonly property bool shown: tab === current
    property bool visited: false
    readonly property alias clearance: clearance
    default property alias content: clearance.data

    layerVisible: shown
    visible: shown
    onShownChanged: if (shown) visited = true
    Component.onCompleted: if (shown) visited = true

    ShellPlayerClearance {
        id: clearance
        anchors.fill: parent
        active: page.clearanceActive
    }
}
