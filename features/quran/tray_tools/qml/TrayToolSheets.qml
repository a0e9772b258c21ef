pragma Singleton
import QtQuick
import Qirfa.Kit

// The two tool sheets as adaptive sheets: choosePinned(context) the pin sheet ("أدواتك
// الأربع", 0.72 of the height), choose(context) the all-tools sheet ("أدوات الدرج", 0.7);
// both at most 0.94, built on the sheet's own scroll. Each promise settles when its sheet
// closes; nothing is saved then, since every change is stored the moment it is made.
QtObject {
    // Made on first use: a type of this module named in its own singleton would make a cycle.
    property Component pinMade: null
    property Component allMade: null
    function choosePinned(context) {
        if (!pinMade)
            pinMade = Qt.createComponent("TrayPinSheet.qml")
        return Kit.showAdaptiveSheet(context, 0.72, { scrollableBuilder: pinMade, maxSize: 0.94 })
    }
    function choose(context) {
        if (!allMade)
            allMade = Qt.createComponent("TrayAllToolsSheet.qml")
        return Kit.showAdaptiveSheet(context, 0.7, { scrollableBuilder: allMade, maxSize: 0.94 })
    }
}
