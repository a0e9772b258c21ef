import QtQuick
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray

// The stand-in card of the tray's test screen: a rail of glyph buttons and a detail card.
Item {
    id: card
    property rect rail
    property rect detail
    property bool docked: false
    property bool dark: false
    // The reader's own entrance: the card rises into place with the held value.
    property real entrance: 1
    readonly property color surface: dark ? "#23262b" : "#ffffff"
    readonly property color ink: dark ? "#ece6d8" : "#26241f"

    transform: Translate { y: (1 - card.entrance) * 40 }
    // Right to left wherever it is shown.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    // The surface's two shadows under the rail and the card.
    AyahTrayShadow {
        x: card.rail.x - room; y: card.rail.y - room
        width: card.rail.width + 2 * room; height: card.rail.height + 2 * room
        radius: card.docked ? 24 : card.rail.height / 2
        dark: card.dark
    }
    AyahTrayShadow {
        x: card.detail.x - room; y: card.detail.y - room
        width: card.detail.width + 2 * room; height: card.detail.height + 2 * room
        radius: 38
        dark: card.dark
    }
    Rectangle {
        x: card.rail.x; y: card.rail.y; width: card.rail.width; height: card.rail.height
        radius: card.docked ? 24 : height / 2
        color: card.surface
        border.color: Qt.rgba(0, 0, 0, 0.08)
        Row {
            anchors.centerIn: parent
            spacing: 22
            Repeater {
                model: [TrayGlyphs.Play, TrayGlyphs.Bookmark, TrayGlyphs.Copy, TrayGlyphs.Share,
                        TrayGlyphs.Highlighter, TrayGlyphs.Ellipsis]
                TrayGlyphIcon { glyph: modelData; color: card.ink; size: modelData === TrayGlyphs.Play ? 21 : 24; width: 24; height: 24 }
            }
        }
    }
    Rectangle {
        x: card.detail.x; y: card.detail.y; width: card.detail.width; height: card.detail.height
        radius: 38
        color: card.surface
        border.color: Qt.rgba(0, 0, 0, 0.08)
        // The grabber on the edge that faces the ayah: the top one for a card below it (the
        // rail, next to the ayah, lies above the card), else the bottom one.
        AyahTrayCardGrabber {
            objectName: "standInGrabber"
            anchors.horizontalCenter: parent.horizontalCenter
            y: card.detail.y >= card.rail.y ? 0 : parent.height - height
            detent: 0
        }
        Column {
            anchors.fill: parent
            anchors.margins: 22
            spacing: 8
            Text { text: "بطاقة الآية"; font.pixelSize: 18; font.bold: true; color: card.ink; width: parent.width; horizontalAlignment: Text.AlignLeft }
            Text { text: card.docked ? "مرسى أسفل الشاشة" : "بجانب الآية"; font.pixelSize: 13; color: card.ink; opacity: 0.6; width: parent.width; horizontalAlignment: Text.AlignLeft }
            Grid {
                anchors.left: parent.left
                columns: 4
                spacing: 18
                Repeater {
                    model: [TrayGlyphs.BookOpen, TrayGlyphs.Languages, TrayGlyphs.Scroll, TrayGlyphs.Layers,
                            TrayGlyphs.Sprout, TrayGlyphs.Quote, TrayGlyphs.Scale, TrayGlyphs.Library]
                    TrayGlyphIcon { glyph: modelData; color: card.ink; size: 24; width: 24; height: 24 }
                }
            }
        }
    }
}
