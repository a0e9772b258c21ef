import QtQuick
import Qirfa.Theme

// A test-mode sheet of every built-in palette's chrome (with `black`, of the black variants of
// the dark ones, the only ones black backgrounds apply to): background, surface, card, border,
// the derived text and accent colours, and the Islamic icons in the primary colour.
Item {
    id: sheet
    property bool black: false
    readonly property int columns: 5
    readonly property var palettes: black
        ? MushafThemeCatalog.palettes.filter(p => p.isDark).map(p => MushafThemeCatalog.onBlack(p))
        : MushafThemeCatalog.palettes
    width: columns * 236 + 12
    height: Math.ceil(palettes.length / columns) * 196 + 12

    Grid {
        x: 6; y: 6
        columns: sheet.columns
        spacing: 0
        Repeater {
            model: sheet.palettes
            delegate: Item {
                id: cell
                required property var modelData
                readonly property var palette: modelData
                readonly property var chrome: MushafThemeCatalog.chromeOf(palette)
                width: 236; height: 196

                Rectangle {
                    anchors.fill: parent; anchors.margins: 4
                    color: cell.chrome.background
                    border.color: cell.chrome.border
                    radius: 8

                    Rectangle {
                        id: bar
                        x: 1; y: 1; width: parent.width - 2; height: 26
                        color: cell.chrome.surface
                        radius: 7
                        Text {
                            anchors.centerIn: parent
                            text: cell.palette.id
                            color: cell.chrome.textPrimary
                            font.pixelSize: 12
                            textFormat: Text.PlainText
                        }
                    }
                    Rectangle {
                        id: card
                        x: 8; y: bar.height + 8; width: parent.width - 16; height: 82
                        color: cell.chrome.card
                        border.color: cell.chrome.border
                        radius: 8
                        Column {
                            anchors.fill: parent; anchors.margins: 6
                            spacing: 1
                            Text { text: cell.palette.label; color: cell.chrome.textPrimary; font.pixelSize: 14; textFormat: Text.PlainText }
                            Text { text: "نص ثانوي secondary"; color: cell.chrome.textSecondary; font.pixelSize: 12; textFormat: Text.PlainText }
                            Text { text: "نص خافت muted"; color: cell.chrome.textMuted; font.pixelSize: 12; textFormat: Text.PlainText }
                            Text { text: "أساسي primary"; color: cell.chrome.primary; font.pixelSize: 12; textFormat: Text.PlainText }
                        }
                    }
                    Row {
                        x: 8; y: card.y + card.height + 8
                        spacing: 6
                        Rectangle {
                            width: 104; height: 30; radius: 15
                            color: cell.chrome.accent
                            Text { anchors.centerIn: parent; text: "onAccent"; color: cell.chrome.onAccent; font.pixelSize: 12; textFormat: Text.PlainText }
                        }
                        Rectangle {
                            width: 104; height: 30; radius: 15
                            color: cell.chrome.accentFill
                            Text { anchors.centerIn: parent; text: "onAccentFill"; color: cell.chrome.onAccentFill; font.pixelSize: 12; textFormat: Text.PlainText }
                        }
                    }
                    Row {
                        x: 8; y: parent.height - 20
                        spacing: 3
                        Repeater {
                            model: MushafThemeCatalog.islamiconNames.slice(0, 6)
                            delegate: IslamiconView {
                                required property string modelData
                                icon: modelData
                                size: 16
                                color: cell.chrome.primary
                            }
                        }
                        Item { width: 6; height: 1 }
                        Repeater {
                            model: [cell.palette.paper, cell.palette.ink, cell.palette.gold, cell.palette.ornament, cell.palette.green, cell.palette.frameInk]
                            delegate: Rectangle {
                                required property color modelData
                                width: 11; height: 11; radius: 5.5
                                color: modelData
                                border.color: cell.chrome.border
                            }
                        }
                    }
                }
            }
        }
    }
}
