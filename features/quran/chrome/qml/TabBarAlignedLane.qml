import QtQuick
import Qirfa.Quran.Ticker
import Qirfa.Quran.Chrome

// A tab-bar aligned row that is also the page ticker's lane: the ticker's open panel covers
// the child's own box (inside the aligned insets), reaching `insetTop` above and
// `insetBottom` below it.
Item {
    id: lane
    property real side: 16
    property real insetTop: 0
    property real insetBottom: 0
    default property alias content: scope.data
    readonly property alias aligned: alignedRow
    readonly property alias laneScope: scope

    implicitWidth: alignedRow.implicitWidth
    implicitHeight: alignedRow.implicitHeight

    TabBarAligned {
        id: alignedRow
        width: lane.width
        height: lane.height
        side: lane.side

        TickerLaneScope {
            id: scope
            objectName: "ticker-lane"
            width: alignedRow.contentItem.width
            height: childrenRect.height
            insetTop: lane.insetTop
            insetBottom: lane.insetBottom
        }
    }
}
