import QtQuick

// A named action offered to assistive technology beside the control it belongs to (Qt Quick's
// Accessible attaches only the standard press, toggle and increase actions to an item). It is
// an unpainted 1×1 button at its parent's corner, present to accessibility only while
// `available`; a screen reader lists it by `label`, and its press runs `triggered`.
Item {
    id: action
    property string label: ""
    property bool available: true
    signal triggered()

    // The press a screen reader sends; also what a keyboard or a test invokes.
    function trigger() {
        if (available)
            triggered()
    }

    width: 1
    height: 1
    visible: available
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.ignored: !available
    Accessible.onPressAction: trigger()
}
