import QtQuick
import Qirfa.Theme
import Qirfa.Library

// The tafsir under the ayahs alone in a window, shown in test mode with SQ_GALLERY=tafsir_under:
// the opening SQ_GALLERY_TAFSIR_UNDER names (TafsirGallery), in the chrome SQ_GALLERY_PALETTE
// names.
Window {
    width: 900
    height: 1000
    visible: true
    title: "التفسير تحت الآيات"
    color: AppTheme.current.scaffoldBackground
    TafsirGallery { id: gallery }
    TafsirUnderAyahsScreen {
        anchors.fill: parent
        bookId: gallery.underBookId
        surah: gallery.underSurah
        ayah: gallery.underAyah
    }
}
