pragma Singleton
import QtQuick
import Qirfa.Kit

// showTodaySheet: the draggable sheet at 0.62 of the window with TodaySheetBody; the promise
// settles when it closes.
QtObject {
    // Made on first use: a type of this module named in its own singleton would make a cycle.
    property Component bodyMade: null
    function show(context) {
        if (!bodyMade)
            bodyMade = Qt.createComponent("TodaySheetBody.qml")
        return Kit.showAdaptiveSheet(context, 0.62, { builder: bodyMade })
    }
}
