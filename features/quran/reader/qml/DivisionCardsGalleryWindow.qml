import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Reader

// The window of the division cards' test screen (SQ_GALLERY=division_cards): the card of
// SQ_GALLERY_DIVISION opened over an empty page by a leaf's cards (DivisionCardsGallery).
ApplicationWindow {
    id: window
    width: 1280
    height: 860
    visible: true
    title: "بطاقات السور والأثمان"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    color: AppTheme.current.scaffoldBackground

    readonly property alias gallery: gallery

    DivisionCardsGallery { id: gallery }
    Item {
        id: page
        anchors.fill: parent
    }
    Component.onCompleted: {
        ReaderGallery.ensureServices()
        gallery.open(page)
    }
}
