import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// One pack of the packs screen: for translations a selection mark first, then the title over
// its detail line, then the trailing control if any; tappable when it has an action.
Item {
    id: row
    property string title: ""
    property string detail: ""
    property bool selectable: false
    property bool ticked: false
    property var tapAction: null
    property Component trailing: null

    implicitHeight: card.height + 4
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.role: typeof tapAction === "function" ? Accessible.Button : Accessible.StaticText
    Accessible.name: title
    Accessible.checkable: selectable
    Accessible.checked: ticked

    Rectangle {
        id: card
        width: parent.width
        height: Math.max(48, texts.implicitHeight) + 16
        radius: 20
        color: AppColors.card

        FaIcon {
            id: mark
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: row.selectable
            width: visible ? 18 : 0
            objectName: "packMark"
            glyph: row.ticked ? Icons.glyph("circleCheck") : Icons.glyph("circle")
            regular: !row.ticked
            size: 18
            color: row.ticked ? AppColors.accent
                : Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.5)
        }
        Column {
            id: texts
            anchors.left: mark.right
            anchors.leftMargin: row.selectable ? 16 : 16
            anchors.right: end.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: Font.Bold
                color: AppColors.textPrimary
            }
            Text {
                objectName: "packDetail"
                width: parent.width
                visible: text.length > 0
                text: row.detail
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                color: AppColors.textSecondary
            }
        }
        Loader {
            id: end
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: item ? item.implicitWidth : 0
            sourceComponent: row.trailing
        }
        TapHandler {
            enabled: typeof row.tapAction === "function"
            onTapped: row.tapAction()
        }
    }
}
