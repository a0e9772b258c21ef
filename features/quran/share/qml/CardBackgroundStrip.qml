import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Share

// The backgrounds under the heading "الخلفية": a strip of tiles 64 × 84 (the paper with the ban
// glyph, the "صورك" button, the user's pictures, the catalogue), the chosen one framed.
Column {
    id: strip
    property MushafCardStudioState studio: null
    readonly property var theme: studio ? studio.theme : null
    spacing: 8

    Text {
        text: "الخلفية"
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        font: strip.theme ? strip.theme.labelStyle.font : Qt.font({})
        color: strip.theme ? strip.theme.secondaryText : AppColors.textSecondary
    }

    ListView {
        id: tiles
        objectName: "card-background-tiles"
        width: parent.width
        height: 84
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: strip.studio ? strip.studio.tiles : null
        delegate: Item {
            id: tile
            required property int index
            required property string kind
            required property string backgroundId
            required property var thumbnail
            required property bool broken
            required property bool chosen
            objectName: "card-tile-" + index
            width: 64
            height: 84
            Accessible.role: Accessible.Button
            Accessible.name: kind === "pictures" ? "صورك"
                           : kind === "paper" ? "بلا خلفية" : backgroundId

            Rectangle {
                id: face
                anchors.fill: parent
                radius: 10
                clip: true
                color: tile.kind === "paper" ? (strip.studio ? strip.studio.paperColour : "white")
                     : tile.kind === "pictures"
                       ? KitRules.opacity(strip.theme ? strip.theme.accent : AppColors.accent, 0.12)
                       : (strip.theme ? strip.theme.surface : AppColors.card)
                CardTileImage {
                    anchors.fill: parent
                    visible: tile.kind === "recent" || tile.kind === "catalogue"
                    image: tile.thumbnail
                }
                FaIcon {
                    anchors.centerIn: parent
                    visible: tile.kind === "paper"
                    glyph: 0xF05E
                    size: 20
                    color: strip.studio ? KitRules.opacity(strip.studio.inkColour, 0.4) : "grey"
                }
                FaIcon {
                    anchors.centerIn: parent
                    visible: tile.broken
                    glyph: 0xF071
                    size: 18
                    color: strip.theme ? strip.theme.mutedText : AppColors.textMuted
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    visible: tile.kind === "pictures" && !(strip.studio && strip.studio.picking)
                    FaIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        glyph: 0xF03E
                        regular: true
                        size: 20
                        color: strip.theme ? strip.theme.accent : AppColors.accent
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "صورك"
                        font: strip.theme ? strip.theme.labelStyle.font : Qt.font({})
                        color: strip.theme ? strip.theme.accent : AppColors.accent
                    }
                }
                CardStudioRing {
                    anchors.centerIn: parent
                    visible: tile.kind === "pictures" && strip.studio && strip.studio.picking
                    colour: strip.theme ? strip.theme.accent : AppColors.accent
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                visible: tile.kind !== "pictures"
                border.width: tile.chosen ? 2.5 : 1
                border.color: tile.chosen ? (strip.theme ? strip.theme.accent : AppColors.accent)
                                          : (strip.theme ? strip.theme.border : AppColors.border)
            }
            TapHandler {
                onTapped: {
                    if (strip.studio && !(tile.kind === "pictures" && strip.studio.picking))
                        strip.studio.chooseTile(tile.index)
                }
            }
        }
    }
}
