pragma Singleton
import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The memorisation group's sheet: `show(context, group, here, onOpenAyah)` opens an adaptive
// sheet at 0.55 of the height (0.32 to 0.94) with the group's view in the tone of the theme
// read now (a theme switched while it is open keeps it), and completes when the sheet has
// closed. A place closes the sheet first, then `onOpenAyah(surah, ayah)` runs.
QtObject {
    property var pending: null
    // The body of the open sheet (tests drive it), else null.
    property var openedBody: null
    // Made on first use: naming the body's type here would make the module depend on itself.
    property Component bodyMade: null

    // The group colour of the theme.
    function tone(dark) {
        return AppColors.chrome.tint(Qt.color(dark ? "#7FC8B8" : "#1F6F62"))
    }

    function takePending() {
        const p = pending
        pending = null
        return p
    }

    // here: {surah, ayah}.
    function show(context, group, here, onOpenAyah) {
        pending = { group: group, here: here || { surah: 0, ayah: 0 }, tone: tone(AppColors.isDark) }
        if (!bodyMade)
            bodyMade = Qt.createComponent("TanzilGroupSheetBody.qml")
        return Kit.showAdaptiveSheet(context, 0.55, { builder: bodyMade, minSize: 0.32, maxSize: 0.94 })
            .then(answer => {
                if (answer && answer.surah > 0 && onOpenAyah)
                    onOpenAyah(answer.surah, answer.ayah)
            })
    }
}
