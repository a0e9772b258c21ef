import QtQuick
import Qirfa.Quran.Reader

// The continuous layout: the 602 pages in a vertical scroll of slots of one fixed extent.
// It reports its offset (from the top of the first slot) to the screen, which turns it into
// the current page; when the slot's extent changes with the width, the page stays in view.
ListView {
    id: list

    required property MushafReaderScreenState screen
    property size window: Qt.size(width, height)
    readonly property ReaderPageController scrollController: screen.scrollController
    readonly property double pageWidth: ReaderMetrics.continuousPageWidth(width, window.width, window.height)
    readonly property double slot: ReaderMetrics.continuousSlotHeight(pageWidth)
    // The offset from the first slot's top, measured from the slot at the view's top edge:
    // the list's origin is only an estimate once slots change their extent.
    readonly property double offset: offsetAt(contentY)
    readonly property double maxOffset: Math.max(0, count * slot - height)
    property bool ready: false

    orientation: ListView.Vertical
    model: 602
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: !screen.multiTouch
    cacheBuffer: Math.max(0, slot)
    onSlotChanged: {
        if (!ready)
            return
        screen.slotHeight = slot
        // Once the slots have their new extent, the current page goes back to the top.
        Qt.callLater(keepPage)
    }
    function keepPage() {
        if (moving || slide.running)
            return
        forceLayout()
        contentY = contentYOf((screen.currentPage - 1) * slot)
    }
    Connections {
        target: list.screen
        // A relayout asks the list to measure its slot again.
        function onSlotHeightChanged() {
            if (list.ready && !(list.screen.slotHeight > 0))
                list.screen.slotHeight = list.slot
        }
    }
    Component.onCompleted: {
        screen.slotHeight = slot
        scrollController.attachView()
        const start = Math.min(scrollController.initialPosition, maxOffset)
        contentY = contentYOf(start)
        ready = true
        report()
    }
    Component.onDestruction: scrollController.detachView()

    delegate: MushafPageLeaf {
        required property int index
        width: list.width
        height: list.slot
        // A slot's full-page frame stays on its slot.
        clip: true
        page: index + 1
        screen: list.screen
        window: list.window
        continuous: true
        continuousWidth: list.pageWidth
        continuousReserve: ReaderMetrics.continuousGap
    }

    function offsetAt(y) {
        const index = slot > 0 ? indexAt(width / 2, y + 0.5) : -1
        const item = index >= 0 ? itemAtIndex(index) : null
        if (!item)
            return y - originY
        return index * slot + (y - item.y)
    }
    // The contentY that puts the view at an offset: the slot's item at the top, plus the rest.
    property bool measuring: false
    function contentYOf(to) {
        if (!(slot > 0))
            return originY + to
        const index = Math.max(0, Math.min(count - 1, Math.floor(to / slot)))
        measuring = true
        const was = contentY
        positionViewAtIndex(index, ListView.Beginning)
        const y = contentY + (to - index * slot)
        contentY = was
        measuring = false
        return y
    }
    function report() {
        if (ready && !measuring)
            scrollController.reportPosition(offset, maxOffset)
    }

    NumberAnimation {
        id: slide
        property int serial: 0
        target: list
        property: "contentY"
        easing.type: Easing.OutCubic
        onFinished: {
            list.contentY = to
            list.scrollController.reportMoveDone(serial)
        }
    }
    Connections {
        target: list.scrollController
        function onJumpRequested(to) {
            // The user's drag has the column (it pauses the auto-scroll whose step this is).
            if (list.dragging)
                return
            slide.stop()
            list.cancelFlick()
            list.contentY = list.contentYOf(to)
            list.report()
        }
        function onAnimateRequested(to, durationMs, serial) {
            slide.stop()
            list.cancelFlick()
            slide.serial = serial
            slide.from = list.contentY
            slide.to = list.contentYOf(to)
            slide.duration = durationMs
            slide.start()
        }
    }
    onOffsetChanged: {
        report()
        if (moving && !measuring)
            screen.continuousScroll(offset, false)
    }
    onMovementEnded: screen.continuousScroll(offset, true)
    // A drag of the user's pauses the auto-scroll.
    onDraggingChanged: if (dragging) screen.continuous.userDragStarted()

    // A double click (or double tap) on the column starts or stops the auto-scroll. The
    // handler sits over the slots, on the view itself, and only watches: the press still
    // reaches the page under it.
    Item {
        objectName: "columnDoubleTap"
        // Declared in the list it would scroll with the slots; it stays on the view instead.
        Component.onCompleted: parent = list
        width: list.width
        height: list.height
        z: 1
        DoubleTapCounter {
            id: columnTaps
            onDoubleTapped: list.screen.handleAutoScrollDoubleTap()
        }
        TapHandler {
            gesturePolicy: TapHandler.DragThreshold
            acceptedButtons: Qt.LeftButton
            onTapped: eventPoint => columnTaps.tap(eventPoint.scenePosition)
        }
    }
}
