import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.QuranAudio

// The audio console alone in a window, shown in test mode with SQ_GALLERY=audio; with
// SQ_GALLERY_AUDIO_VIEW=player, the reader's player: the desktop card and the band; with
// "queue", the card with the play queue sheet open over it; with "playlists", the playlists
// screen in a page stack of its own; with "reciter:<id>", that voice's page in a page stack of
// its own (as the route opens it: selected first); with "tafsir:<id>", that tafsir voice's
// page; with "tafsir-views", the tafsir passage strip in its states and the phase chips; with
// "setup", the listening set-up sheet over scripted neighbours (the rooms of these build on
// this one: loaded by their addresses).
Window {
    id: galleryWindow
    width: 1280
    height: 860
    visible: true
    title: "مصحف الصدفية"
    color: AppColors.background
    readonly property bool consoleShown: ["player", "queue", "playlists", "reciter", "tafsir", "tafsir-views", "setup"].indexOf(ListeningGallery.view) < 0
    AudioConsole {
        anchors.fill: parent
        // The window's own flag: the console's parent is the window's content item.
        visible: galleryWindow.consoleShown
    }
    Loader {
        anchors.fill: parent
        active: ListeningGallery.view === "tafsir"
        source: active ? "qrc:/qt/qml/Qirfa/TafsirAudio/qml/TafsirVoiceGalleryView.qml" : ""
    }
    Loader {
        anchors.fill: parent
        active: ListeningGallery.view === "tafsir-views"
        source: active ? "qrc:/qt/qml/Qirfa/TafsirAudio/qml/TafsirPassageGalleryView.qml" : ""
    }
    Loader {
        anchors.fill: parent
        active: ListeningGallery.view === "setup"
        source: active ? "qrc:/qt/qml/Qirfa/Quran/Listening/qml/ListeningSetupGalleryView.qml" : ""
    }
    Loader {
        anchors.fill: parent
        active: ListeningGallery.view === "queue"
        sourceComponent: Item {
            id: queueView
            BottomBarQuranPlayer {
                x: parent.width - width - 40
                y: 40
                width: 340
                readerSurah: 1
                readerSurahName: "الفاتحة"
            }
            StackView {
                id: queueStack
                anchors.fill: parent
                Component.onCompleted: PlaylistSheets.fallbackStack = queueStack
            }
            Timer {
                interval: 300
                running: true
                onTriggered: PlaylistSheets.showQuranQueueSheet(queueView)
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: ListeningGallery.view === "playlists"
        sourceComponent: StackView {
            id: playlistsStack
            initialItem: QuranPlaylistsScreen {}
            Component.onCompleted: PlaylistSheets.fallbackStack = playlistsStack
        }
    }
    Loader {
        anchors.fill: parent
        active: ListeningGallery.view === "reciter"
        sourceComponent: StackView {
            id: reciterStack
            Component.onCompleted: {
                PlaylistSheets.fallbackStack = reciterStack
                ReciterNavigation.pushRequested.connect(id => reciterStack.push(reciterPage, { reciterId: id }))
                ReciterNavigation.open(ListeningGallery.reciterId, reciterStack)
            }
            Component {
                id: reciterPage
                ReciterDetailScreen {}
            }
        }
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
