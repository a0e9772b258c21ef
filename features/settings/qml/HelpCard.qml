import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A card of the help screen: the icon tile, the title and the body; an action card (with an
// action label) lies on the accent wash and is one tap target.
Rectangle {
    id: card

    property int glyph: 0
    property bool regular: false
    property string title
    property string body
    property string actionLabel: ""
    readonly property bool isAction: actionLabel.length > 0
    signal activated()

    width: parent ? parent.width : 0
    height: Math.max(texts.implicitHeight, 36) + 32
    radius: 20
    color: isAction ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.10) : AppColors.card

    MouseArea {
        id: press
        anchors.fill: parent
        enabled: card.isAction
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.activated()
    }
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: AppColors.textPrimary
        opacity: press.pressed ? 0.08 : 0
    }
    Rectangle {
        id: tile
        x: card.LayoutMirroring.enabled ? card.width - 16 - width : 16
        y: 16
        width: 36
        height: 36
        radius: 10
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12)
        FaIcon { anchors.centerIn: parent; glyph: card.glyph; regular: card.regular; size: 15; color: AppColors.accent }
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 16
        spacing: 6
        Text {
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 17
            font.weight: 900
            lineHeightMode: Text.FixedHeight
            lineHeight: 21
        }
        Text {
            objectName: "help-body"
            width: parent.width
            text: card.body
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 21
        }
        Text {
            visible: card.isAction
            topPadding: 2
            width: parent.width
            text: card.actionLabel
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 900
            font.letterSpacing: 0.2
        }
    }
}
