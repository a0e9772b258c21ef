import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Mawsuah

// A topic: its id on a badge of the collection's colour at 10 %, its title (with the search's
// match marked in the collection's colour, weight 900), one line of its heading count (after
// its section when shown) and a forward chevron. A tap opens its article.
Rectangle {
    id: tile
    property var topic: ({})
    property color accent: AppColors.accent
    property color titleColor: AppColors.textPrimary
    property color subtitleColor: AppColors.textSecondary
    property var tapAction: null
    readonly property color tint: AppColors.chrome.tint(accent)

    implicitHeight: Math.max(64, texts.implicitHeight + 24)
    radius: 20
    color: AppColors.card

    QirfaPlainTapTarget {
        id: target
        anchors.fill: parent
        semanticsLabel: tile.topic.title + (tile.topic.subtitle ? "، " + tile.topic.subtitle : "")
        tapAction: tile.tapAction
    }
    KitRipple {
        radius: tile.radius
        pressed: target.pressed
    }
    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(36, idText.implicitWidth + 14)
        height: 36
        radius: 10
        color: Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.10)
        Text {
            id: idText
            anchors.centerIn: parent
            text: tile.topic.idText
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: Font.Black
            color: tile.tint
        }
    }
    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        MawsuahTitleText {
            objectName: "topic-title"
            width: parent.width
            height: implicitHeight
            text: tile.topic.title
            matchStart: tile.topic.matchStart !== undefined ? tile.topic.matchStart : -1
            matchEnd: tile.topic.matchEnd !== undefined ? tile.topic.matchEnd : -1
            fontFamily: AppTheme.current.font.family
            pixelSize: 14
            weight: 700
            matchWeight: 900
            color: tile.titleColor
            matchColor: tile.tint
        }
        Text {
            objectName: "topic-subtitle"
            width: parent.width
            text: tile.topic.subtitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: tile.subtitleColor
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: tile.LayoutMirroring.enabled ? 0xF053 : 0xF054
        size: 14
        color: Qt.rgba(tile.subtitleColor.r, tile.subtitleColor.g, tile.subtitleColor.b, 0.4)
    }
}
