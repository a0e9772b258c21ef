import QtQuick
import Qirfa.Quran.Reader

// The leaf as a screen reader meets it: one group named by the leaf's label, with one button
// per action (the surah and division cards, the ayah tools), named by the action's label; a
// button's press runs its action. Nothing here is drawn or takes the pointer.
Item {
    id: actions
    required property LeafAccessibility accessibility

    objectName: "leafAccessible"
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibility.label

    Repeater {
        model: actions.accessibility.actionLabels
        Item {
            required property string modelData
            required property int index
            width: 1
            height: 1
            Accessible.role: Accessible.Button
            Accessible.name: modelData
            Accessible.onPressAction: actions.accessibility.runAction(index)
        }
    }
}
