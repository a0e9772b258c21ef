import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Study
import Qirfa.Study

// The study notes alone in a window (SQ_GALLERY=study_notes): an ayah's rulings as the tray's
// card lists them (pictures, chips, links), then the short tafsir's extras of the ayah.
Window {
    id: window
    width: 420
    height: 860
    visible: true
    title: "الأحكام"
    color: AppColors.background
    readonly property alias gallery: gallery

    StudyNotesGallery {
        id: gallery
        Component.onCompleted: load()
    }
    Flickable {
        anchors.fill: parent
        anchors.margins: 12
        contentHeight: column.implicitHeight
        Rectangle {
            width: parent.width
            height: column.implicitHeight
            radius: 16
            color: AppColors.card
            Column {
                id: column
                width: parent.width
                StudyNotesList {
                    objectName: "galleryNotes"
                    width: parent.width
                    items: gallery.items
                    accent: AppColors.chrome.tint(AppColors.accent)
                    surah: gallery.surah
                    hereAyahs: StudyNoteItems.hereAyahs(gallery.surah, gallery.ayah)
                    surahName: s => gallery.surahName(s)
                    footer: StudyNoteItems.sourceLine("عيّنة")
                }
                MukhtasarExtras {
                    objectName: "galleryExtras"
                    x: 14
                    width: parent.width - 28
                    extras: gallery.extras
                }
                Item { width: 1; height: 14 }
            }
        }
    }
}
