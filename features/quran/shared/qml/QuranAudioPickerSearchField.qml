import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The search field of the audio pickers: the kit's glass search field around a field of our
// own, right to left, outlined in the border colour and in the accent while focused. Every
// change of its text goes to `changeAction`.
GlassSearchField {
    id: search
    property string hintText: ""
    property var changeAction: null
    readonly property Item input: field ? field.input : null

    implicitWidth: 320
    implicitHeight: 44
    textColor: AppColors.textPrimary
    placeholderColor: AppColors.textSecondary
    tintColor: AppColors.accent

    fieldBuilder: Rectangle {
        property alias input: input
        // This platform's glass field gives no fill of its own.
        property color fill: "transparent"
        radius: 16
        color: fill.a > 0 ? fill : AppColors.card
        border.width: 1
        border.color: input.activeFocus ? AppColors.accent : AppColors.border
        // Laid out right to left here, whatever the mirroring around it.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        FaIcon {
            id: glass
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            glyph: Fa.magnifyingGlass
            size: 14
            color: AppColors.textSecondary
        }
        TextInput {
            id: input
            focus: true
            anchors.left: parent.left
            anchors.right: glass.left
            anchors.leftMargin: 12
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: TextInput.AlignRight
            font: AppTextStyles.fahrasTabLabel(AppColors.textPrimary, 700, 14).font
            color: AppColors.textPrimary
            selectByMouse: true
            clip: true
            onTextChanged: if (typeof search.changeAction === "function") search.changeAction(text)
            Component.onCompleted: search.controller = input
        }
        Text {
            anchors.fill: input
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            visible: input.text === ""
            text: search.hintText
            textFormat: Text.PlainText
            font: input.font
            color: AppColors.textSecondary
            elide: Text.ElideLeft
        }
    }
}
