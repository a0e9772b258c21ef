import QtQuick
import Qirfa.Theme
import Qirfa.GlassTabBar
import Qirfa.QuranShell

// The phone layout: the tab stack above the bottom bar (portrait only), the floating player
// over it off the mushaf tab (while the bar shows), the glass tab bar's guide layer over
// everything; the whole loads the current reciter's artwork ahead of time. A drag that
// starts a scroll anywhere in the body folds an expanded player.
ShellArtworkPrecache {
    id: layout

    property QuranShellState shellState
    property bool navInLayout: true
    property real barHeight: 50
    property color barColor: AppColors.background
    property var barItems: []
    readonly property Item tabHost: body
    readonly property Item bottomBar: bar
    readonly property Item floatingPlayer: floating.item

    objectName: "shell-phone-layout"
    reciterId: shellState ? shellState.playerAccessory.reciterId : undefined

    ShellScrollStartListener {
        id: body
        objectName: "quran-shell-phone-body"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bar.visible ? bar.top : parent.bottom
        onScrollDragStarted: {
            if (layout.shellState && layout.shellState.playerExpanded)
                layout.shellState.playerExpanded = false
        }
    }

    ShellBottomBar {
        id: bar
        visible: layout.navInLayout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: layout.barHeight
        color: layout.barColor
        items: layout.barItems
        selectedPosition: layout.shellState ? layout.shellState.barPosition : 0
        onSelected: position => layout.shellState.onTabSelected(position)
    }

    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Loader {
            id: floating
            anchors.fill: parent
            active: layout.navInLayout
            sourceComponent: ShellFloatingTransport {
                lift: ShellLayoutRules.liftFor(layout.barHeight)
                shown: layout.shellState.index !== 0
                onMushafTab: layout.shellState.index === 0
                expandedOwner: layout.shellState
            }
        }
        GlassTabBarGuides {
            anchors.fill: parent
        }
    }
}
