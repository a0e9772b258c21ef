import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The browse screen's search: a fully rounded field on the card colour, a magnifier at its
// start and, with text, a clear button at its end; the border takes the accent while focused.
// Every edit goes to `changeAction`; the clear button empties the field and reports "" itself.
Rectangle {
    id: field
    property string query: ""
    property string hint
    property var changeAction: null
    readonly property alias input: input
    readonly property alias clearButton: clear

    function report(text) {
        if (typeof field.changeAction === "function")
            field.changeAction(text)
    }

    implicitHeight: Math.max(input.implicitHeight, 18) + 20
    radius: 30
    color: AppColors.card
    border.width: input.activeFocus ? 1 : 0
    border.color: AppColors.accent
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    FaIcon {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF002
        size: 13
        color: AppColors.textSecondary
    }
    TextInput {
        id: input
        objectName: "browseSearchInput"
        anchors.left: glass.right
        anchors.leftMargin: 10
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: clear.visible ? 4 : 14
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: TextInput.AlignLeft
        text: field.query
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        selectByMouse: true
        clip: true
        onTextEdited: field.report(text)
        Text {
            anchors.fill: parent
            visible: input.text.length === 0
            text: field.hint
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font: input.font
            color: AppColors.textSecondary
        }
    }
    QirfaAdaptiveIconButton {
        id: clear
        objectName: "browseSearchClear"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: input.text.length > 0
        diameter: 28
        iconSize: 12
        glyph: 0xF00D
        tooltip: "مسح"
        pressAction: () => { input.text = ""; field.report("") }
    }
}
