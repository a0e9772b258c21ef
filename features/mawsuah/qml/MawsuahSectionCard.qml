import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A section of the sections screen: its id on a badge of the collection's colour, its title,
// the count of its topics under it and a chevron pointing forward. A tap opens its topics.
Rectangle {
    id: card
    property var section: ({})
    property color accent: AppColors.accent
    property var tapAction: null
    readonly property color tint: AppColors.chrome.tint(accent)

    implicitHeight: Math.max(64, texts.implicitHeight + 24)
    radius: 18
    color: AppColors.card

    QirfaPlainTapTarget {
        id: target
        anchors.fill: parent
        semanticsLabel: card.section.title + "، " + card.section.countText
        tapAction: card.tapAction
    }
    KitRipple {
        radius: card.radius
        pressed: target.pressed
    }
    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 10
        color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.12)
        Text {
            anchors.centerIn: parent
            text: card.section.idText
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: Font.Black
            color: card.tint
        }
    }
    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: card.section.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: Font.Bold
            color: AppColors.textPrimary
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: card.section.countText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: AppColors.textSecondary
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        // Forward in a right-to-left screen is to the left.
        glyph: card.LayoutMirroring.enabled ? 0xF053 : 0xF054
        size: 14
        color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.4)
    }
}
