pragma Singleton
import QtQuick
import Qirfa.Kit

// The tafsir reader's sheets over the book a reader (or a surah index) has loaded; `source`
// is its TafsirAyahReaderState or TafsirReaderScreenState. `contents`, `search` and
// `bookmarks` settle with the entry index chosen (undefined when dismissed); `settings`
// reports each change to `changed(settings)` as it happens and settles when it closes.
QtObject {
    property QtObject pendingSource: null
    property var pendingSettings: null
    property var pendingChanged: null
    // Made on first use: a type of this module named in its own singleton would make a cycle.
    // Each is held by a property of its own, which keeps it alive between openings.
    property Component contentsMade: null
    property Component searchMade: null
    property Component bookmarksMade: null
    property Component settingsMade: null

    function component(file) {
        if (file === "TafsirFahresSheet.qml")
            return contentsMade || (contentsMade = Qt.createComponent(file))
        if (file === "TafsirSearchSheet.qml")
            return searchMade || (searchMade = Qt.createComponent(file))
        if (file === "TafsirBookmarksSheet.qml")
            return bookmarksMade || (bookmarksMade = Qt.createComponent(file))
        return settingsMade || (settingsMade = Qt.createComponent(file))
    }
    function contents(context, source) {
        pendingSource = source
        return Kit.showAdaptiveSheet(context, 0.76, { scrollableBuilder: component("TafsirFahresSheet.qml"),
                                                      minSize: 0.76, maxSize: 0.76, snapSizes: [0.76] })
    }
    function search(context, source) {
        pendingSource = source
        return Kit.showAdaptiveSheet(context, 0.6, { scrollableBuilder: component("TafsirSearchSheet.qml") })
    }
    function bookmarks(context, source) {
        pendingSource = source
        return Kit.showAdaptiveSheet(context, 0.6, { builder: component("TafsirBookmarksSheet.qml") })
    }
    function settings(context, current, changed) {
        pendingSettings = current
        pendingChanged = changed
        return Kit.showAdaptiveSheet(context, 0.46, { builder: component("TafsirSettingsSheet.qml"),
                                                      maxSize: 0.7, snapSizes: [0.46, 0.7] })
    }
}
