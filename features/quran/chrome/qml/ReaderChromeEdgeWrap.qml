import QtQuick
import QtQuick.Window
import Qirfa.Theme
import Qirfa.Quran.Chrome

// The surface of a top or bottom bar: its colour runs to the window's edges and follows the
// reader's overview (ReaderOverview, through its blend); in landscape the content moves in
// from a notched side. The border is drawn whole while the overview is closed; while it
// moves only its top side shows, fading with it. Insets are {left, top, right, bottom}.
Item {
    id: wrap
    property color color: AppColors.surface
    property var contentInsets: ({ left: 0, top: 0, right: 0, bottom: 0 })
    property bool includeTopSafeInset: false
    // The window's safe-area and view insets (none on the desktop).
    property var safeInsets: ({ left: 0, top: 0, right: 0, bottom: 0 })
    property var viewInsets: ({ left: 0, top: 0, right: 0, bottom: 0 })
    property color borderColor: "transparent"
    property real borderWidth: 0
    // The border has its top side only (the bottom bar's).
    property bool topBorderOnly: false
    property real windowWidth: Window.window ? Window.window.width : width
    property real windowHeight: Window.window ? Window.window.height : height
    property color overviewGround: ReaderOverview.ground
    property real overviewT: ReaderOverview.t
    default property alias content: holder.data

    readonly property bool landscape: windowWidth > windowHeight
    readonly property var insets: ReaderChromeLayout.edgeWrapContentInsets(windowWidth, windowHeight, contentInsets,
                                                                          safeInsets, viewInsets)
    readonly property real outerLeft: landscape ? 0 : (safeInsets.left || 0)
    readonly property real outerRight: landscape ? 0 : (safeInsets.right || 0)
    readonly property real outerTop: includeTopSafeInset ? (safeInsets.top || 0) : 0
    readonly property color surfaceColor: ReaderOverview.blend(color, overviewGround, overviewT)
    readonly property bool hasBorder: borderWidth > 0 && borderColor.a > 0
    readonly property real topBorderOpacity: overviewT > 0 ? 1 - overviewT : 1
    readonly property bool sideBordersShown: hasBorder && !topBorderOnly && overviewT === 0
    readonly property real contentX: outerLeft + insets.left
    readonly property real contentY: outerTop + insets.top

    implicitHeight: contentY + holder.childrenRect.height + insets.bottom
    implicitWidth: contentX + holder.childrenRect.width + insets.right + outerRight

    Rectangle {
        anchors.fill: parent
        color: wrap.surfaceColor
    }
    Item {
        id: holder
        x: wrap.contentX
        y: wrap.contentY
        width: Math.max(0, wrap.width - x - wrap.insets.right - wrap.outerRight)
        height: Math.max(0, wrap.height - y - wrap.insets.bottom)
    }
    Rectangle {
        objectName: "topBorder"
        visible: wrap.hasBorder
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: wrap.borderWidth
        color: wrap.borderColor
        opacity: wrap.topBorderOpacity
    }
    Rectangle {
        visible: wrap.sideBordersShown
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: wrap.borderWidth
        color: wrap.borderColor
    }
    Rectangle {
        visible: wrap.sideBordersShown
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: wrap.borderWidth
        color: wrap.borderColor
    }
    Rectangle {
        visible: wrap.sideBordersShown
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: wrap.borderWidth
        color: wrap.borderColor
    }
}
