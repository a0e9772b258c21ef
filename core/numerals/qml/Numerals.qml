pragma Singleton
import QtQml
import Qirfa.Numerals

// The numerals formatter for views. Each function reads NumeralsSwitch.useEastern, so a
// binding that calls it is evaluated again when the switch flips.
QtObject {
    readonly property bool eastern: NumeralsSwitch.useEastern

    // Any number or text of a number, e.g. text: Numerals.format(page)
    function format(value) {
        return NumeralsSwitch.format(String(value), NumeralsSwitch.useEastern)
    }

    // The counted-noun phrase, e.g. Numerals.count("ayah", 11) gives "11 آيةً".
    function count(noun, n) {
        return NumeralsSwitch.count(noun, n, NumeralsSwitch.useEastern)
    }
}
