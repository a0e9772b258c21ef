pragma Singleton
import QtQuick
import Qirfa.Kit

// The mark sheet's presenter. C++ (AyahMarkSheet::show) reads the mark and calls
// openFor(context, request, answerer); the body takes the request when it is made and the
// route's answer goes back as `answerer.answer(changed)`.
QtObject {
    property var pending: null
    // The body of the open sheet (tests drive it), else null.
    property var openedSheet: null
    // Made on first use: naming the body's type here would make the module depend on itself.
    property Component bodyComponentMade: null
    function bodyComponent() {
        if (!bodyComponentMade)
            bodyComponentMade = Qt.createComponent("MarkSheetBody.qml")
        return bodyComponentMade
    }

    function takeRequest() {
        const request = pending
        pending = null
        return request
    }

    // A promise of true when the sheet saved or deleted the mark, else false.
    function show(context, request) {
        pending = request
        return Kit.showAdaptiveSheet(context, 0.62, { builder: bodyComponent(), minSize: 0.45, maxSize: 0.94 })
            .then(value => value === true)
    }

    function openFor(context, request, answerer) {
        show(context, request).then(changed => answerer.answer(changed))
    }
}
