import QtQuick
import Qirfa.Theme
import Qirfa.Study

// The full-screen study readers alone in a window (SQ_GALLERY=study_reader): the card reader
// over the translations of 2:255, or the surah information screen (SQ_GALLERY_SCREEN).
Window {
    id: window
    width: 1280
    height: 860
    visible: true
    title: gallery.screen === "surah_info" ? "عن السورة" : "البطاقة"
    color: AppColors.background
    readonly property alias gallery: gallery
    readonly property Item shown: loader.item

    StudyReaderGallery {
        id: gallery
        Component.onCompleted: load()
    }
    Loader {
        id: loader
        anchors.fill: parent
        active: gallery.ready
        sourceComponent: gallery.screen === "surah_info" ? surahInfo : cardReader
    }
    Component {
        id: cardReader
        AyahCardReaderScreen {
            title: gallery.cardReader.title || ""
            surah: gallery.cardReader.surah || 2
            ayah: gallery.cardReader.ayah || 1
            icon: gallery.cardReader.icon || 0
            ayahText: gallery.cardReader.ayahText || ""
            subtitle: gallery.cardReader.subtitle || ""
            sections: gallery.cardReader.sections || []
        }
    }
    Component {
        id: surahInfo
        SurahInfoScreen { facts: gallery.surahFacts }
    }
}
