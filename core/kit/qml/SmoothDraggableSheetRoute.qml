import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The route of a draggable sheet: a SpringDraggableScrollableSheet in the sheet column (at
// most 640 wide, centred at the bottom) wearing the sheet chrome. It closes when the sheet
// settles or is dragged to its minimum.
KitModalRoute {
    id: route
    property Component contentComponent: null
    property bool wrapInScroll: false
    property real requestedInitialSize: 0.5
    property real minSize: 0.32
    property real maxSize: 0.94
    // The caller's snap sizes (an empty list too is used as given); null for the defaults.
    property var requestedSnapSizes: null
    readonly property real initialSize: KitRules.clampSize(requestedInitialSize, minSize, maxSize)
    readonly property var snapSizes: requestedSnapSizes === null
        ? KitRules.defaultSnapSizes(initialSize, minSize, maxSize) : requestedSnapSizes
    readonly property alias sheet: sheet

    Item {
        id: column
        width: Math.min(640, route.width)
        height: route.height
        anchors.horizontalCenter: parent.horizontalCenter
        // Slides up from the window's bottom edge with the route.
        transform: Translate { y: (1 - route.progress) * sheet.boxHeight }

        SpringDraggableScrollableSheet {
            id: sheet
            anchors.fill: parent
            initialSize: route.initialSize
            minSize: route.minSize
            maxSize: route.maxSize
            snapSizes: route.snapSizes
            onSizeNotification: (size, minimum) => {
                if (size === minimum)
                    route.dismiss()
            }

            SheetLiquidChrome {
                id: chrome
                width: parent.width
                height: sheet.boxHeight
                anchors.bottom: parent.bottom
                Loader {
                    id: loader
                    objectName: "sheetContent"
                    // On the desktop the content is at most 680 wide, at the top centre (filling
                    // the chrome would override the width).
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 680)
                    sourceComponent: route.wrapInScroll ? scrollWrapper : route.contentComponent
                    onLoaded: sheet.attachFirstFlickable(item)
                }
            }
        }
    }

    Component {
        id: scrollWrapper
        Flickable {
            id: scroll
            contentWidth: width
            contentHeight: body.item ? body.item.implicitHeight : 0
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Loader {
                id: body
                width: scroll.width
                sourceComponent: route.contentComponent
            }
        }
    }
}
