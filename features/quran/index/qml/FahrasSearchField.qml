import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// The index's search field: a glass search field around a fully rounded field of our own,
// right to left, with the magnifying glass at its start and a clear button while there is a
// query.
GlassSearchField {
    id: search
    property string hintText: ""
    property string query: ""
    property bool compact: false
    property var changeAction: null
    property var clearAction: null
    readonly property Item input: field ? field.input : null

    implicitHeight: compact ? 42 : 52
    textColor: AppColors.textPrimary
    placeholderColor: AppColors.textSecondary
    tintColor: AppColors.accent

    function clear() {
        if (input)
            input.text = ""
    }

    fieldBuilder: Rectangle {
        property alias input: input
        property color fill: "transparent"
        radius: height / 2
        color: fill.a > 0 ? fill : AppColors.card
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        FaIcon {
            id: glass
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            glyph: Fa.magnifyingGlass
            size: search.compact ? 20 : 25
            color: AppColors.accent
        }
        Item {
            id: clearButton
            visible: search.query.trim() !== ""
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 32 : 0
            height: 32
            Accessible.role: Accessible.Button
            Accessible.name: "مسح البحث"
            FaIcon {
                anchors.centerIn: parent
                glyph: Fa.xmark
                size: search.compact ? 14 : 16
                color: AppColors.textSecondary
            }
            TapHandler { onTapped: if (typeof search.clearAction === "function") search.clearAction() }
            HoverHandler { id: clearHover }
            ToolTip.visible: clearHover.hovered
            ToolTip.text: "مسح البحث"
            ToolTip.delay: 500
        }
        TextInput {
            id: input
            objectName: "fahrasSearchInput"
            focus: true
            anchors.left: clearButton.right
            anchors.right: glass.left
            anchors.leftMargin: 8
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: TextInput.AlignRight
            font: AppTextStyles.fahrasTabLabel(AppColors.textPrimary, 600, search.compact ? 15 : 17).font
            color: AppColors.textPrimary
            selectByMouse: true
            clip: true
            EnterKey.type: Qt.EnterKeySearch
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
            font: AppTextStyles.fahrasTabLabel(color, 500, search.compact ? 15 : 17).font
            color: AppColors.textSecondary
            elide: Text.ElideLeft
        }
    }
}
