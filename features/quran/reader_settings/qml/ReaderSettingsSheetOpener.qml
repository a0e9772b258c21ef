import QtQuick
import Qirfa.Kit
import Qirfa.Quran.ReaderSettings

// Opens the sheet for ReaderSettingsSheet.show over the window of its parent.
QtObject {
    id: opener
    property Item context: null
    property Component sheet: Component { QuranReaderSettingsSheet {} }
    function open() {
        const context = opener.context
        const window = context && context.Window ? context.Window.window : null
        const width = window ? window.width : 1000
        const height = window ? window.height : 800
        return AppModalBottomSheet.show(context, sheet, () => ReaderSettingsRules.sheetHeightFactor(width, height))
    }
}
