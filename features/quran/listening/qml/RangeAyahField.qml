import QtQuick
import Qirfa.Theme
import Qirfa.Numerals

// The typed first or last ayah of the range: up to three digits of any of the three digit
// sets, its whole text selected on focus, committed when it loses focus or is submitted; a
// change of the value from outside shows only while the field is not focused.
Rectangle {
    id: field
    property int value: 1
    property string label: ""
    property bool enabledField: true
    // Called with the typed text; answers the text to show again.
    property var commit: null
    readonly property alias input: input

    width: 72
    height: 40
    radius: 10
    color: AppColors.card
    border.width: input.activeFocus ? 2 : 1
    border.color: input.activeFocus ? AppColors.accent : AppColors.border
    Accessible.name: label

    function shown(v) { return Numerals.format(String(v)) }
    function commitNow() {
        if (field.commit)
            input.text = field.commit(input.text)
    }

    onValueChanged: if (!input.activeFocus) input.text = shown(value)

    TextInput {
        id: input
        anchors.fill: parent
        anchors.margins: 6
        enabled: field.enabledField
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        color: AppColors.textPrimary
        font.pixelSize: 16
        font.weight: Font.Bold
        maximumLength: 3
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9٠-٩۰-۹]{0,3}/ }
        text: field.shown(field.value)
        onActiveFocusChanged: {
            if (activeFocus)
                selectAll()
            else
                field.commitNow()
        }
        onAccepted: field.commitNow()
    }
}
