import QtQuick
import Qirfa.Quran.Reader

// The leaf as a screen reader meets it: one group named by the leaf's label, with one button
// per action (the surah and division cards, the ayah tools), named by the action's label; a
// button's press runs the action of its label. Nothing here is drawn or takes the pointer.
Item {
    id: actions
    required property LeafAccessibility accessibility

    objectName: "leafAccessible"
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibility.label

    // Renamed in place from page to page (LeafAccessibleButtons).
    Repeater {
        model: actions.accessibility.buttons
        Item {
            required property string label
            width: 1
            height: 1
            Accessible.role: Accessible.Button
            Accessible.name: label
            Accessible.onPressAction: actions.accessibility.runActionNamed(label)
        }
    }
}
