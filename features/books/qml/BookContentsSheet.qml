import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Books

// The book's contents as its own printed lines (indented 26 under a roots heading, else 8),
// the section of the current page washed in the accent; a row closes with its page.
Popup {
    id: sheet
    property BookReaderState readerState: null
    property var mushafPalette: null
    property var rows: []
    property int section: -1
    signal chosen(int page)

    objectName: "bookContentsSheet"
    parent: Overlay.overlay
    width: parent ? Math.min(640, parent.width) : 640
    height: parent ? parent.height * 0.7 : 400
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    modal: true
    padding: 0
    onAboutToShow: {
        rows = readerState ? readerState.contents() : []
        section = readerState ? readerState.currentSection() : -1
    }

    background: Rectangle { radius: 20; color: AppColors.card }
    contentItem: ListView {
        id: list
        objectName: "bookContentsList"
        clip: true
        model: sheet.rows
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        header: Text {
            width: list.width
            height: 52
            leftPadding: 20
            verticalAlignment: Text.AlignVCenter
            text: "الفهرس"
            font.family: AppTheme.current.font.family
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppColors.textPrimary
        }
        delegate: Rectangle {
            required property var modelData
            required property int index
            objectName: "bookContentsRow" + index
            width: list.width
            height: printed.height + 8
            color: index === sheet.section ? KitRules.opacity(AppColors.accent, 0.10) : "transparent"
            BookPrintedLine {
                id: printed
                x: modelData.indented ? 26 : 8
                y: 4
                width: parent.width - x - 8
                page: modelData.page
                box: sheet.readerState ? sheet.readerState.lineBox(modelData.page, modelData.line) : Qt.rect(0, 0, 0, 0)
                label: modelData.label
                mushafPalette: sheet.mushafPalette
            }
            TapHandler {
                onTapped: {
                    sheet.close()
                    sheet.chosen(modelData.target)
                }
            }
        }
    }
}
