import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Reader
import Qirfa.Quran.Menu
import Qirfa.Quran.Index
import Qirfa.Quran.ReaderSettings
import Qirfa.Quran.Listening
import Qirfa.Library

// What the reader's sheets and menu commands need of the view: the sheet ReaderSheets asks
// for, shown as a modal bottom sheet over the screen at its height factor, and its end (or
// failure) reported back; the menu's dispatcher with the reader's five operations; the
// tafsir under the ayahs at the place the menu's command chose. Everything it decides is in
// the screen state.
Item {
    id: host
    property Item screen: null
    property MushafReaderScreenState state: null
    // The index's first tab, for the sheet being made.
    property int fahrasTab: 0

    function show(kind, tab, serial) {
        const sheets = host.state.sheets
        const content = kind === ReaderSheets.Settings ? settingsSheet
                      : kind === ReaderSheets.Downloads ? downloadsSheet : fahrasSheet
        fahrasTab = tab
        try {
            AppModalBottomSheet.show(host.screen, content, () => sheets.heightFactor(kind))
                .then(() => sheets.sheetClosed(serial, ""),
                      error => sheets.sheetClosed(serial, String(error)))
        } catch (error) {
            sheets.sheetClosed(serial, String(error))
        }
    }

    Connections {
        target: host.state ? host.state.sheets : null
        function onSheetRequested(kind, tab, serial) { host.show(kind, tab, serial) }
    }

    Component {
        id: settingsSheet
        QuranReaderSettingsSheet {}
    }
    Component {
        id: downloadsSheet
        QuranAudioDownloadsSheet {
            controller: host.state.controller
            downloadController: host.state.sheets.downloadController()
            playAction: surah => host.state.sheets.playFromDownloads(surah)
        }
    }
    // The index moves the reader itself, then closes its own sheet.
    Component {
        id: fahrasSheet
        SurahListScreen {
            id: fahras
            initialFahrasTab: host.fahrasTab
            openCallback: () => Kit.close(fahras, true)
        }
    }

    // Every menu id but the reader's own two: the dispatcher with the reader's operations.
    ReaderMenuActions {
        id: menuActions
        jumpToPage: page => host.state.jumpToPage(page)
        openAudioDownloads: () => host.state.openAudioDownloadsSheet()
        openSearch: () => host.state.openSearch()
        reciteHere: () => host.state.menuCommands.reciteHere()
        reloadBookmarks: () => host.state.pageBookmarks.load()
    }
    Connections {
        target: host.state ? host.state.menuCommands : null
        function onMenuActionRequested(id) { menuActions.run(host.screen, id) }
        function onTafsirUnderAyahsRequested(surah, ayah) {
            LibraryScreens.openTafsirUnderAyahs(host.screen, surah, ayah, "")
        }
    }
}
