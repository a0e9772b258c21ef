import QtQuick
import Qirfa.Quran.Reader

// The horizontal pager of the reader, right to left (page 1 on the right, the next page to
// its left): 602 single pages, or 301 leaves of two pages in a spread. It carries out the
// moves its ReaderPageController asks for and reports back where it is, when the user's
// swipe has come to rest, and when a scroll starts and ends. In the overview it shrinks about
// its centre (ReaderOverviewState) and shows its neighbours beside it, each leaf a little
// smaller and a single page moved toward its binding, with its card's edges.
ListView {
    id: pager

    required property MushafReaderScreenState screen
    property bool spread: false
    readonly property ReaderPageController pagerController: spread ? screen.spreadController : screen.pageController
    readonly property ReaderOverviewState overview: screen.overview
    // The fractional index under the view: the item at its centre and how far it has moved.
    readonly property double position: positionAt(contentX)
    property size window: Qt.size(width, height)

    orientation: ListView.Horizontal
    // The book runs right to left whatever the mirroring of the views around it.
    LayoutMirroring.enabled: false
    layoutDirection: Qt.RightToLeft
    model: spread ? 301 : 602
    snapMode: ListView.SnapOneItem
    boundsBehavior: Flickable.StopAtBounds
    flickDeceleration: 4000
    maximumFlickVelocity: 6000
    interactive: screen.swipeEnabled
    // The reader's layout clips it: in the overview its neighbours show beyond its own edges,
    // as far as the shrunk stage leaves room for them (at rest the list culls them).
    clip: false
    displayMarginBeginning: overview.t > 0 ? overview.neighbourReach(width) : 0
    displayMarginEnd: displayMarginBeginning
    transform: [
        Scale {
            origin.x: pager.width / 2
            origin.y: pager.height / 2
            xScale: pager.overview.stageScale
            yScale: pager.overview.stageScale
        },
        Translate { y: pager.overview.stageLift }
    ]
    // A leaf that leaves the view is kept for the page that comes in next: making one anew took
    // most of a turn. While it waits hidden it lets go of the screen (MushafPageLeafState.pooled).
    reuseItems: true
    // The neighbours are built before they slide in; without the warm-up the list keeps only the
    // slots just beside the view (one pixel past each edge: the list made only one of them when
    // both merely touched its edges), whose leaves are held without their pictures.
    cacheBuffer: screen.warmNeighbours ? Math.max(0, width * 1.01) : 1
    highlightRangeMode: ListView.NoHighlightRange
    // No current item: a list keeps its current item built wherever the view is, and the
    // reader's place is its controller's, so page 1's leaf (or the first spread) stayed made
    // through the whole book. A new model (the spread's count) makes the list pick its first
    // item again; it is put back at once.
    currentIndex: -1
    onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1

    delegate: Item {
        id: slot
        required property int index
        width: pager.width
        height: pager.height
        property bool pooled: false
        // A leaf taken from the pool for a slot beside the view (the neighbour a turn brings
        // into the cache buffer) comes back to the screen once the turn's first frame has
        // swapped: its page data, layout and picture are not in that frame, nor in the key.
        property bool waking: false
        ListView.onPooled: {
            pooled = true
            waking = false
        }
        ListView.onReused: {
            pooled = false
            waking = slot.distance >= 1 && pager.overview.t <= 0
        }
        Connections {
            target: slot.waking ? pager.Window.window : null
            function onFrameSwapped() { slot.waking = false }
        }
        // How far the leaf is from the view's place, in leaves.
        readonly property double distance: Math.abs(slot.index - pager.position)
        // Still waiting for that frame, and still beside the view.
        readonly property bool resting: slot.waking && slot.distance >= 1
        // Without the warm-up the leaves beside the view are built all the same, in pieces
        // between frames, and held as the pool holds a leaf (no page data, no picture): a key
        // onto one only shows it, and its picture is asked for by the turn. In the overview
        // every leaf shown is a card.
        readonly property bool ahead: !pager.screen.warmNeighbours && slot.distance >= 1 && pager.overview.t <= 0
        // In the overview each leaf shrinks about its centre, and a single page moves toward
        // its binding (odd pages left, even ones right) to meet the page it faces.
        transform: [
            Scale {
                origin.x: slot.width / 2
                origin.y: slot.height / 2
                xScale: pager.overview.leafScale
                yScale: pager.overview.leafScale
            },
            Translate { x: pager.spread ? 0 : (slot.index % 2 === 0 ? -1 : 1) * pager.overview.leafShift }
        ]

        // A single page's card edges; a spread draws those of its two pages itself.
        OverviewPageCard {
            anchors.fill: leafLoader
            anchors.margins: -bleed
            leaf: pager.spread ? null : leafLoader.item
            overview: pager.overview
            part: OverviewCardEdges.Back
        }
        Loader {
            id: leafLoader
            anchors.fill: parent
            // A single leaf's full-page frame, larger than the leaf until it has come in, stays
            // on its leaf (a spread leaf's frame clips itself, and its cards reach beyond it).
            clip: !pager.spread
            // Without the warm-up the leaves under the view and one on each side, and in the
            // overview the cards beside it; a leaf farther away is given back.
            active: pager.screen.warmNeighbours || slot.distance < 2 || pager.overview.t > 0
            // A leaf coming under the view before it is complete completes at once.
            asynchronous: slot.ahead
            sourceComponent: pager.spread ? spreadLeaf : singleLeaf
        }
        OverviewPageCard {
            anchors.fill: leafLoader
            anchors.margins: -bleed
            leaf: pager.spread ? null : leafLoader.item
            overview: pager.overview
            part: OverviewCardEdges.Front
        }

        Component {
            id: singleLeaf
            MushafPageLeaf {
                page: slot.index + 1
                pooled: slot.pooled || slot.ahead || slot.resting
                screen: pager.screen
                window: pager.window
            }
        }
        Component {
            id: spreadLeaf
            ReaderSpreadLeaf {
                leaf: slot.index
                pooled: slot.pooled || slot.ahead || slot.resting
                screen: pager.screen
                window: pager.window
            }
        }
    }

    function indexAtRest() {
        return Math.max(0, Math.min(count - 1, Math.round(position)))
    }
    function positionAt(x) {
        if (width <= 0)
            return 0
        const index = indexAt(x + width / 2, height / 2)
        const item = index >= 0 ? itemAtIndex(index) : null
        // No leaf there (the list is laid out around another place for a moment, as
        // contentXOf leaves it): counted from the list's origin. The list moves its origin as
        // it estimates the leaves it has not made, so the content's zero is not the last
        // leaf's edge; taken as one, the place read some leaves away and every leaf beside
        // the view was given back and made again within the key.
        if (!item)
            return count - 1 - (x - originX) / width
        return index + (item.x - x) / width
    }
    // Where the content stands with the item at the view's edge (ListView places it).
    property bool measuring: false
    function contentXOf(index) {
        measuring = true
        const was = contentX
        positionViewAtIndex(index, ListView.Beginning)
        const x = contentX
        contentX = was
        measuring = false
        return x
    }
    function report() {
        if (pagerController && width > 0 && !measuring)
            pagerController.reportPosition(position, count - 1)
    }

    property int animationSerial: 0
    NumberAnimation {
        id: slide
        target: pager
        property: "contentX"
        easing.type: Easing.OutCubic
        onFinished: {
            // Land exactly on the page, whatever the rounding of the steps.
            pager.contentX = to
            if (pager.pagerController)
                pager.pagerController.reportMoveDone(pager.animationSerial)
        }
    }

    Connections {
        target: pager.pagerController
        function onJumpRequested(to) {
            slide.stop()
            pager.cancelFlick()
            pager.contentX = pager.contentXOf(Math.round(to))
            pager.report()
        }
        function onAnimateRequested(to, durationMs, serial) {
            slide.stop()
            pager.cancelFlick()
            pager.animationSerial = serial
            slide.from = pager.contentX
            slide.to = pager.contentXOf(Math.round(to))
            slide.duration = durationMs
            slide.start()
        }
    }

    onPositionChanged: report()
    onWidthChanged: {
        if (pagerController && width > 0) {
            contentX = contentXOf(Math.round(pagerController.position))
            report()
        }
    }
    onMovementStarted: screen.pagerScroll(true)
    onMovementEnded: {
        screen.pagerScroll(false)
        if (spread)
            screen.spreadLeafChanged(indexAtRest())
        else
            screen.pageChanged(indexAtRest())
    }
    onPagerControllerChanged: attach()
    Component.onCompleted: attach()
    Component.onDestruction: if (attachedTo) attachedTo.detachView()

    property ReaderPageController attachedTo: null
    function attach() {
        if (attachedTo === pagerController)
            return
        if (attachedTo)
            attachedTo.detachView()
        attachedTo = pagerController
        if (!attachedTo)
            return
        attachedTo.attachView()
        if (width > 0)
            contentX = contentXOf(Math.round(attachedTo.position))
        else
            positionViewAtIndex(Math.round(attachedTo.position), ListView.Beginning)
        report()
    }
}
