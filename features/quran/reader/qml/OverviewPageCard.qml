import QtQuick
import Qirfa.Quran.Reader

// One layer of a page's card in the overview: behind its leaf (the shadow) or over it (the
// binding's shade and line, the border), reaching `bleed` beyond the leaf for the shadow's
// blur (the user anchors it so). Its nodes are built at full strength and faded with the
// overview, so the overview's ticks rebuild nothing.
OverviewCardEdges {
    objectName: "overviewCard"
    // The page leaf (MushafPageLeaf) whose paper the card outlines.
    required property Item leaf
    required property ReaderOverviewState overview
    visible: leaf !== null && leaf.visible && overview.t > 0
    opacity: overview.t
    progress: 1
    cardRect: leaf ? leaf.paperRect : Qt.rect(0, 0, 0, 0)
    odd: leaf ? leaf.page % 2 === 1 : true
    dark: leaf ? leaf.dark : false
    accent: leaf ? leaf.palette.accent : "transparent"
}
