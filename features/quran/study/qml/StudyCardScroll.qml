import QtQuick
import Qirfa.Quran.Tray

// A study card's scrolling column: on its own card it scrolls and reports its viewport to the
// tray's fitting; inside a merged card (part mode) it is as tall as its content and the merged
// card scrolls it. Its content is laid out unmirrored: the cards place their rows right to left
// themselves.
Flickable {
    id: scroll
    required property TrayCarouselCard card
    default property alias content: column.data
    readonly property real columnHeight: column.implicitHeight
    anchors.fill: parent
    interactive: !card.partMode
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    clip: !card.partMode
    // The cards lay their rows out right to left themselves, whatever the host mirrors.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Column {
        id: column
        width: scroll.width
    }
    Loader {
        active: !scroll.card.partMode
        sourceComponent: Item {
            TrayScrollReport { overlay: scroll.card.overlay; flickable: scroll; page: scroll.card.page }
        }
    }
}
