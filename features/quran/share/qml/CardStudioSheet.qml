pragma Singleton
import QtQuick
import Qirfa.Kit

// Opens the card studio in the kit's draggable sheet for a MushafCardStudioState made in C++
// (showAyahImageStudio): openFor(context, state, answerer) calls answerer.closed() once the
// sheet has closed. The studio takes the state from `pendingState` as it is made.
QtObject {
    property QtObject pendingState: null
    property Component contentMade: null
    function content() {
        if (!contentMade)
            contentMade = Qt.createComponent("MushafCardStudio.qml")
        return contentMade
    }

    function openFor(context, state, answerer) {
        const studio = content()
        if (studio.status !== Component.Ready) {
            console.warn("[CardStudio] cannot open: " + studio.errorString())
            answerer.closed()
            return
        }
        pendingState = state
        Kit.showAdaptiveSheet(context, 0.92, { scrollableBuilder: studio, minSize: 0.6, maxSize: 0.96 })
            .then(() => answerer.closed())
    }
}
