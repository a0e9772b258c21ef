pragma Singleton
import QtQuick

// ReaderSettingsSheet.show(context) → a promise settled when the reader settings sheet closes:
// a modal bottom sheet 0.84, 0.78 or 0.74 of the window high (by the window's height).
QtObject {
    // Made on first use: naming the module's own types here would make it depend on itself.
    property Component openerMade: null
    function show(context) {
        if (!openerMade)
            openerMade = Qt.createComponent("ReaderSettingsSheetOpener.qml")
        const opener = openerMade.createObject(context, { context: context })
        if (!opener) {
            console.warn("reader settings:", openerMade.errorString())
            return Promise.resolve(undefined)
        }
        return opener.open().then(value => { opener.destroy(); return value })
    }
}
