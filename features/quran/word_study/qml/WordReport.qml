pragma Singleton
import QtQuick
import Qirfa.Kit
import Qirfa.Quran.WordStudy

// showWordReportSheet(context, title, index, word) → a promise of the answer {choice,
// contour} the user sent, or null when the sheet was closed without sending. The sheet opens
// as tall as its content needs on this screen and cannot be dragged taller.
QtObject {
    id: report

    property var pending: null
    // The content of the open sheet (the test screen and the tests drive it), else null.
    property var openedSheet: null
    // The test screens' palette for the sheet in place of the active one; null in the app.
    property var galleryPalette: null
    readonly property WordReportSheetState rules: WordReportSheetState {}
    // Made on first use: naming the host's type here would make the module depend on itself.
    property Component hostComponentMade: null
    function hostComponent() {
        if (!hostComponentMade)
            hostComponentMade = Qt.createComponent("WordReportSheetHost.qml")
        return hostComponentMade
    }

    function takeRequest() {
        const request = pending
        pending = null
        return request
    }

    function showWordReportSheet(context, title, index, word) {
        const layer = KitWindow.layer(context)
        const screenWidth = layer ? layer.width : context.width
        const screenHeight = layer ? layer.height : context.height
        const bottomInset = 0
        const opening = rules.openingOf(index, word, screenWidth, screenHeight, bottomInset)
        pending = { title: title, index: index, word: word, screenWidth: screenWidth, bottomInset: bottomInset }
        return Kit.showAdaptiveSheet(context, opening.size, {
            builder: hostComponent(),
            minSize: opening.minSize,
            maxSize: opening.maxSize,
            snapSizes: []
        }).then(value => (value === undefined || value === null) ? null : value)
    }
}
