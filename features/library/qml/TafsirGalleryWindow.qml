import QtQuick
import Qirfa.Theme
import Qirfa.Library

// The tafsir reader alone in a window, shown in test mode with SQ_GALLERY=tafsir: a book's
// surah index, or its reader at an ayah, as SQ_GALLERY_TAFSIR names them (TafsirGallery), in
// the chrome SQ_GALLERY_PALETTE names.
Window {
    width: 900
    height: 1000
    visible: true
    title: "التفسير"
    color: AppTheme.current.scaffoldBackground
    TafsirGallery { id: gallery }
    TafsirReaderScreen {
        anchors.fill: parent
        bookId: gallery.bookId
        surah: gallery.surah
        ayah: gallery.ayah
    }
}
