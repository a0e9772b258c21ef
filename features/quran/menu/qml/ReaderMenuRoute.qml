import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Menu

// The menu's route: a faint barrier and one card under the anchor (ReaderMenu.placement),
// fading in and growing from 0.94 about the corner nearest the anchor. The card shows the
// root level or one open submenu; a change of level cross-fades the two for 200 ms while
// they slide 4 % of their width. Choosing a command closes the route with its id.
KitModalRoute {
    id: route
    property rect anchorRect
    property var sections: []
    property real safeBottomInset: 0

    readonly property var placement: ReaderMenu.placement(width, height, anchorRect, safeBottomInset)
    readonly property real eased: route.progress
    // The open submenu entry, null at the root.
    property var openEntry: null
    property bool frontIsA: true
    readonly property Item frontLevel: frontIsA ? levelA : levelB
    readonly property alias card: card
    readonly property alias scroller: scroller

    barrierColor: Qt.rgba(0, 0, 0, 0.06)
    barrierLabel: "إغلاق القائمة"
    enterDuration: 240
    exitDuration: 240
    enterCurve: [0.33, 1, 0.68, 1, 1, 1]
    exitCurve: [0.33, 1, 0.68, 1, 1, 1]

    function tapped(entry) {
        if (entry.submenu) {
            showLevel(entry, 1)
            return
        }
        route.finish(entry.id)
    }
    function back() {
        if (openEntry !== null)
            showLevel(null, -1)
    }
    function showLevel(entry, direction) {
        openEntry = entry
        const incoming = frontIsA ? levelB : levelA
        const outgoing = frontIsA ? levelA : levelB
        incoming.openEntry = entry
        frontIsA = !frontIsA
        switchAnimation.stop()
        switchAnimation.incoming = incoming
        switchAnimation.outgoing = outgoing
        switchAnimation.offset = 0.04 * card.width * direction
        switchAnimation.start()
    }

    Item {
        id: card
        objectName: "reader-menu-card"
        x: route.placement.left
        y: route.placement.top
        width: route.placement.width
        height: Math.min(route.placement.maxHeight, route.frontLevel.implicitHeight)
        opacity: route.eased
        transform: Scale {
            origin.x: route.placement.growsFromRight ? card.width : 0
            origin.y: 0
            xScale: 0.94 + 0.06 * route.eased
            yScale: 0.94 + 0.06 * route.eased
        }
        Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

        SoftShadow {
            anchors.fill: parent
            anchors.margins: -40
            shapeMargin: 40
            radius: 20
            outsideOnly: true
            layers: [{ color: Qt.rgba(0, 0, 0, AppColors.isDark ? 0.40 : 0.14), blur: 28, dx: 0, dy: 10 }]
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 20
            color: AppColors.card
            border.width: 1
            border.color: KitRules.opacity(AppColors.border, 0.7)
            clip: true

            Flickable {
                id: scroller
                anchors.fill: parent
                anchors.margins: 1
                contentWidth: width
                contentHeight: route.frontLevel.implicitHeight
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                ReaderMenuLevel {
                    id: levelA
                    width: scroller.width
                    sections: route.sections
                    onEntryTapped: entry => route.tapped(entry)
                    onBackTapped: route.back()
                    enabled: route.frontIsA
                }
                ReaderMenuLevel {
                    id: levelB
                    width: scroller.width
                    opacity: 0
                    visible: opacity > 0
                    sections: route.sections
                    onEntryTapped: entry => route.tapped(entry)
                    onBackTapped: route.back()
                    enabled: !route.frontIsA
                }
            }
        }
    }

    ParallelAnimation {
        id: switchAnimation
        property Item incoming: null
        property Item outgoing: null
        property real offset: 0
        onStarted: scroller.contentY = 0
        NumberAnimation { target: switchAnimation.incoming; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { target: switchAnimation.incoming; property: "x"; from: switchAnimation.offset; to: 0; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { target: switchAnimation.outgoing; property: "opacity"; to: 0; duration: 200; easing.type: Easing.InCubic }
        NumberAnimation { target: switchAnimation.outgoing; property: "x"; from: 0; to: -switchAnimation.offset; duration: 200; easing.type: Easing.InCubic }
    }
}
