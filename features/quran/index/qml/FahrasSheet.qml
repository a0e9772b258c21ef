pragma Singleton
import QtQuick
import Qirfa.Kit

// Opens the index in the application's draggable sheet at a tab (clamped to 0..4); a
// successful jump runs `opened` and closes it. The promise settles when the sheet has closed.
QtObject {
    id: opener
    property int pendingTab: 0
    property var pendingOpened: null

    // The screen is named by its file: naming its type here would make every file of the
    // module depend on this singleton, and so on itself.
    readonly property Component sheet: Component {
        Loader {
            id: holder
            Component.onCompleted: {
                const afterOpen = opener.pendingOpened
                setSource(Qt.resolvedUrl("SurahListScreen.qml"), {
                    initialFahrasTab: opener.pendingTab,
                    openCallback: () => {
                        if (typeof afterOpen === "function")
                            afterOpen()
                        Kit.close(holder, true)
                    }
                })
            }
        }
    }

    function show(context, tab, opened) {
        pendingTab = tab === undefined ? 0 : tab
        pendingOpened = opened || null
        return Kit.showAdaptiveSheet(context, 0.9, { scrollableBuilder: sheet, minSize: 0.32, maxSize: 0.94 })
    }
}
