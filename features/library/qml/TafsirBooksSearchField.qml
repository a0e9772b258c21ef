import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// The books screen's search: a filled pill with a magnifier at its start, the hint
// "ابحث عن تفسير...", and, with a query, a clear button at its end. Every change of the text
// goes to `changeAction`.
Rectangle {
    id: field
    property string query: ""
    property var changeAction: null
    readonly property alias input: input

    implicitHeight: Math.max(input.implicitHeight, 20) + 24
    radius: height / 2
    color: AppColors.card
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    FaIcon {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.glyph("search")
        size: 15
        color: AppColors.textSecondary
    }
    TextInput {
        id: input
        objectName: "tafsirBooksSearch"
        anchors.left: glass.right
        anchors.leftMargin: 10
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: clear.visible ? 4 : 16
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: TextInput.AlignLeft
        text: field.query
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        selectByMouse: true
        clip: true
        onTextChanged: if (typeof field.changeAction === "function") field.changeAction(text)
        Text {
            anchors.fill: parent
            visible: input.text.length === 0
            text: "ابحث عن تفسير..."
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font: input.font
            color: AppColors.textSecondary
        }
    }
    QirfaAdaptiveIconButton {
        id: clear
        objectName: "tafsirBooksClear"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: field.query.length > 0
        diameter: 32
        iconSize: 14
        glyph: Icons.glyph("xmark")
        tooltip: "مسح"
        pressAction: () => { input.text = "" }
    }
}
