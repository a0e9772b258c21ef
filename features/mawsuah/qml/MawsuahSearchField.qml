import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The sections screen's search field: right to left, one line, the collection's hint, a
// magnifier at its start and, only while it holds text, a clear button that empties it. Every
// change goes to `changeAction` with the field's text.
Rectangle {
    id: field
    property string hint
    property var changeAction: null
    readonly property alias input: input
    readonly property alias text: input.text

    implicitHeight: 48
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    function changed(text) {
        if (typeof changeAction === "function")
            changeAction(text)
    }

    FaIcon {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF002
        size: 15
        color: AppColors.textSecondary
    }
    TextInput {
        id: input
        objectName: "mawsuah-search"
        anchors.left: glass.right
        anchors.leftMargin: 10
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: clear.visible ? 4 : 16
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: TextInput.AlignLeft
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 15
        selectByMouse: true
        clip: true
        onTextChanged: field.changed(text)
        Text {
            anchors.fill: parent
            visible: input.text.length === 0
            text: field.hint
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font: input.font
            color: AppColors.textSecondary
        }
    }
    QirfaAdaptiveIconButton {
        id: clear
        objectName: "mawsuah-clear"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: input.text.length > 0
        diameter: 32
        iconSize: 14
        glyph: 0xF00D
        tooltip: "مسح"
        pressAction: () => { input.text = "" }
    }
}
