import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Search
import Qirfa.StudyTools

// The last study place to go on from: its tool's tinted tile and glyph, "تابع من حيث توقفت",
// the title on at most two lines, the subtitle and how long ago; one button for accessibility.
SearchTapTile {
    id: card
    property var place: ({})
    signal opened()
    readonly property color tint: place.hasColor ? AppColors.chrome.tint(place.color) : AppColors.accent

    objectName: "study-resume-card"
    implicitHeight: Math.max(76, texts.implicitHeight + 28)
    semanticsLabel: "تابع من حيث توقفت: " + (place.title || "")
    ringRadius: 20
    tapAction: () => card.opened()

    GlassGroupCard {
        anchors.fill: parent
        cornerRadius: 20
        color: AppColors.card
        solidBorderSide: ({ color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.35), width: 1 })
    }
    Rectangle {
        id: tile
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 13
        color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.13)
        StudyToolGlyph {
            anchors.centerIn: parent
            tool: card.place.toolTitle !== undefined ? card.place : null
            size: 19
            color: card.tint
        }
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: "تابع من حيث توقفت"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            font.weight: 800
            color: AppColors.accent
            Accessible.ignored: true
        }
        Text {
            objectName: "study-resume-title"
            width: parent.width
            text: card.place.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: 800
            color: AppColors.textPrimary
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            text: card.place.subline || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: AppColors.textSecondary
            Accessible.ignored: true
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF053
        size: 12
        color: AppColors.accent
    }
}
