import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Quran.Shared

// The first card until the tool catalogue exists: the today head and a row per default tool,
// each opening its card.
TrayCarouselCard {
    id: card
    property Component wordStrip: null

    Flickable {
        id: list
        objectName: "trayFirstCardList"
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        Column {
            id: column
            width: list.width
            TrayTodayHead {
                width: parent.width
                kit: card.kit
                wordStrip: card.wordStrip
            }
            Repeater {
                model: card.overlay.tools
                Item {
                    required property var modelData
                    required property int index
                    width: column.width
                    height: row.implicitHeight
                    LayoutMirroring.enabled: true
                    LayoutMirroring.childrenInherit: true
                    CardActionRowView {
                        id: row
                        objectName: "trayToolRow"
                        anchors { left: parent.left; right: parent.right; leftMargin: 12; rightMargin: 12 }
                        title: modelData.label
                        subtitle: modelData.description
                        ink: card.kit.text
                        muted: card.kit.secondaryText
                        line: card.kit.border
                        onTap: () => card.overlay.openCard(index + 1)
                    }
                    TrayGlyphIcon {
                        anchors.left: row.left
                        anchors.leftMargin: 5
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: modelData.glyph
                        color: card.kit.accent
                        size: 18; width: 18; height: 18
                    }
                }
            }
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: list; page: card.page }
}
