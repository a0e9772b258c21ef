import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.StudyTools.Corpus

// The frame of every corpus screen: the gradient app bar over a list that always scrolls, the
// screen's sections at its head, its places (one card per ayah) built as they scroll into
// reach, the credit at its foot, all in a lane centred on wide windows, and the bottom fade.
// `loadMore`, when set, is called after the frame once an entry of the last ten is built or
// takes over a card that left the view.
Rectangle {
    id: page
    property string title
    property Component sections: null
    // The screen's state, whose `entries` the places list shows.
    property QtObject entrySource: null
    property color accent: AppColors.accent
    property var loadMore: null
    // False draws every ayah typed (the benchmark's anchor).
    property bool printedAyahs: true
    // The printed sizes of the cards' ayahs and marked words.
    readonly property real cardAyahSize: 30
    readonly property real cardWordsSize: 24
    default property alias actions: appBar.actions
    readonly property alias list: list
    readonly property alias places: placesState
    readonly property real pad: TabLayout.centredContentHPad(ContentLane.width > 0 ? Math.min(ContentLane.width, width) : width, 24)
    readonly property real lane: Math.max(0, width - 2 * pad)

    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    CorpusPlacesState { id: placesState }
    // A next page joins the rows at their end rather than making every card again.
    CorpusEntriesModel {
        id: entryRows
        source: page.entrySource
        aheadAyahSize: page.printedAyahs ? page.cardAyahSize : 0
        aheadWordsSize: page.cardWordsSize
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false
        extent: 22

        ListView {
            id: list
            objectName: "corpusList"
            anchors.fill: parent
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            model: entryRows
            // About one card made ahead of the view: its text and ink have mostly come when
            // it shows, while the window's incubation between frames stays short (a wider
            // reach kept it building cards behind most frames of a flick).
            cacheBuffer: 150
            // A card leaving the view takes the next row's entry instead of a new card being
            // made: its shell stays, only its entry's texts and words change.
            reuseItems: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            // Until the reader scrolls, a head that grows as its answers come keeps the list
            // at its top rather than at its first place.
            property bool moved: false
            onMovementStarted: moved = true
            header: Column {
                width: list.width
                onHeightChanged: if (!list.moved) list.positionViewAtBeginning()
                Item { width: 1; height: appBar.height }
                Loader {
                    x: page.pad
                    width: page.lane
                    sourceComponent: page.sections
                }
                Item { width: 1; height: 16 }
            }
            delegate: CorpusPlaceCard {
                required property var placeEntry
                required property int index
                x: page.pad
                width: page.lane
                entry: placeEntry
                accent: page.accent
                places: placesState
                printedAyah: page.printedAyahs
                ayahSize: page.cardAyahSize
                wordsSize: page.cardWordsSize
                function nearEnd() {
                    if (page.loadMore && index >= list.count - 10)
                        Qt.callLater(page.loadMore)
                }
                Component.onCompleted: nearEnd()
                ListView.onReused: nearEnd()
            }
            footer: Column {
                width: list.width
                topPadding: 24
                bottomPadding: 32
                CorpusCredit {
                    x: page.pad
                    width: page.lane
                    fontSize: 11
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        title: page.title
        centerTitle: true
    }
}
