pragma Singleton
import QtQuick
import Qirfa.Kit
import Qirfa.TafsirAudio

// Tafsir audio's ways in for other screens' QML. `tapToListen`: the tafsir text's tap, an
// action while tafsir audio is shown, else null; it plays the tafsir from the passage's first
// ayah unless a passage overlapping it is what the player holds already (the rule is
// TafsirAccess's). `showVoicePicker`: the adaptive sheet at 0.42 in which the user picks the
// voice; settles when it closes (with the voice picked, if any), at once without a controller.
QtObject {
    // Made on first use: a type of this module named in its own singleton would make a cycle.
    property Component pickerMade: null

    function tapToListen(context, surah, from, to) {
        if (!TafsirAccess.shown)
            return null
        return () => TafsirAccess.tapToListen(context, surah, from, to)
    }
    function showVoicePicker(context) {
        if (!TafsirAccess.hasController())
            return Promise.resolve(undefined)
        pickerMade = pickerMade || Qt.createComponent("TafsirVoicePickerSheet.qml")
        return Kit.showAdaptiveSheet(context, 0.42, { builder: pickerMade })
    }
}
