import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Library

// The library's screens alone in a window, in test mode: SQ_GALLERY=tafsir_books the books
// screen, SQ_GALLERY=library_packs the packs screen of the kind SQ_GALLERY_PACKS names, in
// the chrome SQ_GALLERY_PALETTE names.
Window {
    width: 900
    height: 1000
    visible: true
    title: gallery.screen === "library_packs" ? "الحزم" : "التفاسير"
    color: AppTheme.current.scaffoldBackground
    TafsirGallery { id: gallery }
    StackView {
        anchors.fill: parent
        initialItem: gallery.screen === "library_packs" ? packs : books
    }
    Component { id: books; TafsirBooksScreen {} }
    Component { id: packs; LibraryPacksScreen { kind: gallery.packsKind } }
}
