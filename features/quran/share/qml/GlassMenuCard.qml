import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Share

// The glass menu's card, right to left whatever the language: a glass surface in the theme's
// surface colour (lighter at the top, a hairline, soft shadows; lighter tints over a light
// surface, darker over a dark one), the title, the note, then a divider and a row per action.
// Rows are at least 60 high; a disabled row is faded and takes no press. Taller content
// scrolls inside the card.
Item {
    id: card
    objectName: "glassMenuCard"
    required property var route
    property bool scrolls: false
    readonly property var theme: route.theme
    readonly property real naturalHeight: column.implicitHeight
    // The glass judges its tints by the surface colour's brightness.
    readonly property bool darkSurface: KitRules.glassColors(theme ? theme.surface : null, AppColors.isDark).dark
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    SoftShadow {
        anchors.fill: parent
        anchors.margins: -40
        shapeMargin: 40
        z: -1
        radius: 24
        layers: [{ color: Qt.rgba(0, 0, 0, card.darkSurface ? 0.36 : 0.14), blur: 26, dx: 0, dy: 10 },
                 { color: Qt.rgba(0, 0, 0, card.darkSurface ? 0.22 : 0.06), blur: 6, dx: 0, dy: 2 }]
    }
    GlassSurface {
        anchors.fill: parent
        radius: 24
        tint: card.theme ? card.theme.surface : undefined
    }
    // Presses on the card itself stay with it.
    MouseArea { anchors.fill: parent }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentHeight: column.implicitHeight
        interactive: card.scrolls
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: flick.width
            topPadding: 16
            bottomPadding: 6

            Text {
                objectName: "glassMenuTitle"
                x: 18
                width: column.width - 36
                text: card.route.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: card.theme ? card.theme.labelStyle.font : Qt.font({})
                lineHeight: card.theme ? card.theme.labelStyle.lineHeight : 1
                color: card.theme ? card.theme.secondaryText : AppColors.textSecondary
            }
            Text {
                objectName: "glassMenuNote"
                x: 18
                width: column.width - 36
                visible: text !== ""
                topPadding: 4
                text: card.route.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: card.theme ? card.theme.labelStyle.font : Qt.font({})
                lineHeight: card.theme ? card.theme.labelStyle.lineHeight : 1
                color: card.theme ? card.theme.mutedText : AppColors.textMuted
            }
            Item { width: 1; height: 10 }

            Repeater {
                model: card.route.actions
                Column {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool enabled: modelData.enabled !== false
                    width: column.width

                    Rectangle {
                        x: 14
                        width: entry.width - 28
                        height: 1
                        color: card.theme ? card.theme.border : AppColors.border
                        opacity: 0.55
                    }
                    Item {
                        id: row
                        objectName: "glassMenuRow-" + entry.index
                        width: entry.width
                        height: Math.max(60, texts.implicitHeight + 20)
                        opacity: entry.enabled ? 1 : 0.55
                        Accessible.role: Accessible.Button
                        Accessible.name: entry.modelData.title
                        Accessible.description: entry.modelData.subtitle || ""
                        Accessible.onPressAction: card.route.choose(entry.index)

                        Rectangle {
                            id: pressWash
                            anchors.fill: parent
                            color: card.theme ? card.theme.accent : AppColors.accent
                            opacity: tap.pressed && entry.enabled ? 0.08 : 0
                        }
                        Rectangle {
                            id: tile
                            // At the start: the right, the card being mirrored.
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            radius: 12
                            readonly property color tone: entry.enabled ? (card.theme ? card.theme.accent : AppColors.accent)
                                                                         : (card.theme ? card.theme.mutedText : AppColors.textMuted)
                            color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                            FaIcon {
                                anchors.centerIn: parent
                                glyph: entry.modelData.glyph || 0
                                regular: entry.modelData.regular === true
                                size: 18
                                color: tile.tone
                            }
                        }
                        Column {
                            id: texts
                            anchors.left: tile.right
                            anchors.leftMargin: 12
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: entry.modelData.title || ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                font: card.theme ? card.theme.bodyStyle.font : Qt.font({})
                                color: entry.enabled ? (card.theme ? card.theme.text : AppColors.textPrimary)
                                                     : (card.theme ? card.theme.mutedText : AppColors.textMuted)
                            }
                            Text {
                                objectName: "glassMenuSubtitle"
                                width: parent.width
                                visible: text !== ""
                                text: entry.modelData.subtitle || ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                font: card.theme ? card.theme.labelStyle.font : Qt.font({})
                                lineHeight: card.theme ? card.theme.labelStyle.lineHeight : 1
                                color: entry.enabled ? (card.theme ? card.theme.secondaryText : AppColors.textSecondary)
                                                     : (card.theme ? card.theme.mutedText : AppColors.textMuted)
                            }
                        }
                        MouseArea {
                            id: tap
                            anchors.fill: parent
                            enabled: entry.enabled
                            cursorShape: entry.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: card.route.choose(entry.index)
                        }
                    }
                }
            }
        }
    }
}
