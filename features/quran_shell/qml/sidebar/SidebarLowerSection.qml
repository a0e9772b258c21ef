import QtQuick
import Qirfa.Theme
import Qirfa.QuranShell
import Qirfa.QuranShell.Commands
import Qirfa.Kit
import Qirfa.Registry
import Qirfa.QuranAudio

// What the expanded sidebar shows under its destinations: while a reader is registered, its
// reading controls and player; always the nearby marks and, filling the rest, the browser.
Item {
    id: section

    property QuranShellState shellState

    function showMushaf() {
        if (shellState && shellState.index !== 0)
            shellState.applyPageIndex(0)
    }

    Column {
        id: top
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 6

        SidebarSectionHeader {
            visible: DesktopReaderCommands.hasReader
            width: top.width
            title: "القراءة"
        }
        SidebarReadingControls {
            visible: DesktopReaderCommands.hasReader
            width: top.width
            onActivateRequested: section.showMushaf()
        }
        SidebarSectionHeader {
            visible: DesktopReaderCommands.hasReader
            width: top.width
            title: "الاستماع"
        }
        BottomBarQuranPlayer {
            id: player
            objectName: "sidebarPlayer"
            readonly property var reader: Services.isRegistered("QuranController") ? Services.find("QuranController") : null
            visible: DesktopReaderCommands.hasReader
            width: top.width
            readerSurah: reader ? reader.displaySurah : 0
            readerSurahName: reader ? reader.surahName : ""
            // Play is the reader's: its page's surah, checked against the downloads.
            playHandler: () => DesktopReaderCommands.requestPlayCurrentSurah()
            onSetupRequested: DesktopReaderCommands.requestAudioDownloads()
            onSettingsRequested: DesktopReaderCommands.requestReaderSettings()
            // Its ayah steps are the reader's own: they follow, turn the page and toast as
            // the reader's band does.
            stepHandler: step => DesktopReaderCommands.stepAyah(step)
            onToastRequested: (text, icon) => AppToast.show(section, text, { icon: player.toastGlyph(icon) })
        }
        SidebarNearbyMarks {
            width: top.width
            onOpened: section.shellState.applyPageIndex(0)
            onSeeAllRequested: section.shellState.applyPageIndex(3)
        }
    }

    SidebarBrowser {
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        mode: section.shellState ? section.shellState.browseMode : 0
        onModeRequested: m => section.shellState.browseMode = m
        onJumped: section.shellState.applyPageIndex(0)
    }
}
