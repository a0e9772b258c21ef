import QtQuick
import Qirfa.Kit
import Qirfa.QuranShell

// One tab of the stack: shown (and its glass drawn) only while it is the selected tab, kept
// alive otherwise; around it the player clearance, which asks for room only while active.
GlassStackVisibility {
    id: page

    property int tab: 0
    property int current: 0
    property bool clearanceActive: false
    default property alias content: clearance.data

    layerVisible: tab === current
    visible: tab === current

    ShellPlayerClearance {
        id: clearance
        anchors.fill: parent
        active: page.clearanceActive
    }
}
