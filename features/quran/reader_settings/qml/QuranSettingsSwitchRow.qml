import QtQuick
import Qirfa.Kit

// A settings row whose trailing control is a switch showing `value`: flipping the switch
// calls `setter` with its new value, a tap elsewhere on the row with the negation of the
// value. A disabled row ignores both.
QuranSettingsTile {
    id: row
    property bool value: false
    property var setter: null

    function set(on) {
        if (!row.disabled && typeof row.setter === "function")
            row.setter(on)
    }

    onTap: function () { row.set(!row.value) }
    trailing: Component {
        QirfaAdaptiveSwitch {
            objectName: "row-switch"
            value: row.value
            onSwitched: on => row.set(on)
        }
    }
}
