import QtQuick
import Qirfa.Guide
import Qirfa.Quran.Tray

// The cards side by side, right to left, one page a card at the build's viewport fraction.
// A drag or a trackpad swipe moves between them and settles on the tray's spring; only the
// pages in view are built. `pageValue` is the fractional page; `jumpTo` animates to a card.
Flickable {
    id: carousel
    required property TrayCardKit kit
    required property Component cardComponent
    property real firstTop: 0
    readonly property AyahTrayOverlayState overlay: kit.overlay
    readonly property int count: overlay.cardCount
    readonly property real pageWidth: Math.max(1, width * overlay.viewportFraction)
    readonly property real sideRoom: (width - pageWidth) / 2
    readonly property real pageInset: overlay.form === "wide" ? 18 : 0
    readonly property real pageValue: (count - 1) - contentX / pageWidth
    readonly property bool scrolling: moving || settle.running

    function xOf(page) { return (count - 1 - page) * pageWidth }
    function settleTo(page, durationMs) {
        page = Math.max(0, Math.min(count - 1, page))
        settle.stop()
        settle.from = contentX
        settle.to = xOf(page)
        settle.duration = durationMs
        settle.target_ = page
        settle.start()
    }
    function jumpTo(page) { settleTo(page, 320) }

    clip: true
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: count * pageWidth + 2 * sideRoom
    contentHeight: height
    pressDelay: 0
    onScrollingChanged: overlay.setCarouselScrolling(scrolling)
    Component.onCompleted: {
        contentX = xOf(overlay.cardIndex)
        overlay.setCarouselAttached(true)
    }
    Component.onDestruction: if (overlay) overlay.setCarouselAttached(false)
    // A kept tray opened again: the start card, in place.
    Connections {
        target: carousel.overlay
        function onReopened() {
            settle.stop()
            carousel.cancelFlick()
            carousel.contentX = carousel.xOf(carousel.overlay.cardIndex)
        }
    }
    onWidthChanged: if (!scrolling) contentX = xOf(overlay.cardIndex)
    // A card added or removed at the end: the shown card stays in place.
    onCountChanged: if (!scrolling) contentX = xOf(overlay.cardIndex)

    // A drag's release: a flick steps one card in its direction, else the nearest card.
    onDraggingChanged: {
        if (dragging)
            return
        const v = horizontalVelocity
        let target = Math.round(pageValue)
        if (Math.abs(v) > 300)
            target = v > 0 ? Math.floor(pageValue) : Math.ceil(pageValue)
        cancelFlick()
        settleTo(target, 450)
    }
    onFlickStarted: if (settle.running) cancelFlick()
    onMovementEnded: if (!settle.running && Math.abs(pageValue - Math.round(pageValue)) > 0.001) settleTo(Math.round(pageValue), 450)

    NumberAnimation {
        id: settle
        property int target_: 0
        target: carousel
        property: "contentX"
        easing: carousel.overlay.motionEasing
        onFinished: carousel.overlay.carouselPage(target_)
    }
    Connections {
        target: carousel.overlay
        function onJumpToCardRequested(card) { carousel.jumpTo(card) }
        function onFirstCardRequested() {
            settle.stop()
            carousel.contentX = carousel.xOf(0)
            carousel.overlay.carouselPage(0)
        }
    }

    Repeater {
        model: carousel.count
        Item {
            id: page
            required property int index
            x: carousel.sideRoom + carousel.xOf(index)
            width: carousel.pageWidth
            height: carousel.height
            // Lazy: only the pages within a page of the view are built.
            readonly property bool near: Math.abs(index - carousel.pageValue) < 1.5
            // The tour's "tray.cards": the page most in view wins.
            GuideTarget.key: "tray.cards"
            Loader {
                anchors {
                    fill: parent
                    leftMargin: carousel.pageInset; rightMargin: carousel.pageInset
                    topMargin: page.index === 0 ? carousel.firstTop : 0
                }
                active: page.near
                sourceComponent: carousel.cardComponent
                onLoaded: item.page = page.index
            }
        }
    }
}
