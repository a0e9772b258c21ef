pragma Singleton
import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Index

// Opens the index in the application's draggable sheet at a tab (clamped to 0..4); a
// successful jump closes it. The promise settles when the sheet has closed.
QtObject {
    id: opener
    property int pendingTab: 0
    property var pendingOpened: null

    readonly property Component sheet: Component {
        SurahListScreen {
            id: indexScreen
            initialFahrasTab: opener.pendingTab
            readonly property var afterOpen: opener.pendingOpened
            openCallback: () => {
                if (typeof afterOpen === "function")
                    afterOpen()
                Kit.close(indexScreen, true)
            }
        }
    }

    function show(context, tab, opened) {
        pendingTab = tab === undefined ? 0 : tab
        pendingOpened = opened || null
        return Kit.showAdaptiveSheet(context, 0.9, { scrollableBuilder: sheet, minSize: 0.32, maxSize: 0.94 })
    }
}
