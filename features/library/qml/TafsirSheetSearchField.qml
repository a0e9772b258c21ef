import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// The sheets' search field inside the kit's glass search field: a rounded fill, a magnifier
// at its start, the hint, right-to-left text; every change of the text goes to `changeAction`.
GlassSearchField {
    id: search
    property string hint: ""
    property bool autofocus: false
    property var changeAction: null
    readonly property Item input: field ? field.input : null

    implicitHeight: 46
    controller: field ? field.input : null
    fieldBuilder: Rectangle {
        property alias input: input
        radius: height / 2
        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.045)
        FaIcon {
            id: glass
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            glyph: Icons.glyph("search")
            size: 15
            color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.55)
        }
        TextInput {
            id: input
            objectName: "sheetSearchInput"
            anchors.left: glass.right
            anchors.right: parent.right
            anchors.leftMargin: 10
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: TextInput.AlignLeft
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            selectByMouse: true
            clip: true
            focus: search.autofocus
            onTextChanged: if (typeof search.changeAction === "function") search.changeAction(text)
            Component.onCompleted: if (search.autofocus) forceActiveFocus()
            Text {
                anchors.fill: parent
                visible: input.text.length === 0
                text: search.hint
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                font: input.font
                color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.55)
            }
        }
    }
}
