import QtQuick
import Qirfa.Quran.Reader

// The continuous layout: the 602 pages in a vertical scroll of slots of one fixed extent.
// It reports its offset to the screen, which turns it into the current page.
ListView {
    id: list

    required property MushafReaderScreenState screen
    property size window: Qt.size(width, height)
    readonly property ReaderPageController scrollController: screen.scrollController
    readonly property double pageWidth: ReaderMetrics.continuousPageWidth(width, window.width, window.height)
    readonly property double slot: ReaderMetrics.continuousSlotHeight(pageWidth)

    orientation: ListView.Vertical
    model: 602
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: !screen.multiTouch
    cacheBuffer: Math.max(0, slot)
    onSlotChanged: screen.slotHeight = slot
    Component.onCompleted: {
        screen.slotHeight = slot
        scrollController.attachView()
        contentY = Math.min(scrollController.initialPosition, Math.max(0, contentHeight - height))
        report()
    }
    Component.onDestruction: scrollController.detachView()

    delegate: MushafPageLeaf {
        required property int index
        width: list.width
        height: list.slot
        page: index + 1
        screen: list.screen
        window: list.window
        continuous: true
        continuousWidth: list.pageWidth
        continuousReserve: ReaderMetrics.kContinuousGap
    }

    function report() {
        scrollController.reportPosition(contentY, Math.max(0, contentHeight - height))
    }

    NumberAnimation {
        id: slide
        property int serial: 0
        target: list
        property: "contentY"
        easing.type: Easing.OutCubic
        onFinished: list.scrollController.reportMoveDone(serial)
    }
    Connections {
        target: list.scrollController
        function onJumpRequested(to) {
            slide.stop()
            list.cancelFlick()
            list.contentY = to
            list.report()
        }
        function onAnimateRequested(to, durationMs, serial) {
            slide.stop()
            list.cancelFlick()
            slide.serial = serial
            slide.from = list.contentY
            slide.to = to
            slide.duration = durationMs
            slide.start()
        }
    }
    onContentYChanged: {
        report()
        if (moving)
            screen.continuousScroll(contentY, false)
    }
    onMovementEnded: screen.continuousScroll(contentY, true)
}
