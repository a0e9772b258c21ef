import QtQuick
import Qirfa.Quran.Overlays

// The frame that follows the recitation word by word over one printed page: the state picks
// the word and glides to it, a frame ticker runs the glide while it moves, and the glow layer
// paints it over the page beneath. Nothing is drawn while no word of this page is framed;
// `active` tells the page whether one is (it then lowers the recited ayah's wash).
Item {
    id: frame

    // A WordIndexLoader: the page's words (the page view's own loader).
    property var wordIndexLoader
    property int page: 0
    // Where the page image lies, in this item's coordinates.
    property rect pageRect
    // Decides repaints only; the glow takes the palette's accent.
    property color colour
    property var palette
    readonly property bool active: wordState.active
    readonly property alias frameState: wordState
    readonly property alias glowItem: glow

    RecitationWordFrameState {
        id: wordState
        wordIndexLoader: frame.wordIndexLoader
        page: frame.page
    }

    // Stops as soon as the glide rests or has faded out.
    FrameAnimation {
        running: wordState.ticking
        onTriggered: wordState.tick(elapsedTime)
    }

    RecitationWordGlowItem {
        id: glow
        objectName: "recitedWordGlow"
        anchors.fill: parent
        visible: wordState.shown
        wordRect: wordState.rect
        pageRect: frame.pageRect
        colour: frame.colour
        strength: wordState.opacity
        palette: frame.palette
    }
}
