import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The audio console alone in a window, shown in test mode with SQ_GALLERY=audio; with
// SQ_GALLERY_AUDIO_VIEW=player, the reader's player: the desktop card and the band.
Window {
    width: 1280
    height: 860
    visible: true
    title: "مصحف الصدفية"
    color: AppColors.background
    AudioConsole {
        anchors.fill: parent
        visible: ListeningGallery.view !== "player"
    }
    Loader {
        anchors.fill: parent
        active: ListeningGallery.view === "player"
        sourceComponent: Item {
            BottomBarQuranPlayer {
                x: parent.width - width - 40
                y: 40
                width: 340
                readerSurah: 1
                readerSurahName: "الفاتحة"
            }
            BottomBarQuranPlayer {
                x: 40
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
                width: parent.width - 80
                band: true
                armed: true
                readerSurah: 1
                readerSurahName: "الفاتحة"
            }
        }
    }
}
