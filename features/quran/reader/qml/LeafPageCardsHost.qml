import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Reader
import Qirfa.Quran.TrayTools
import Qirfa.Library

// What a leaf's cards show: their sheet (the surah card, the division card or the export
// choice, each a plain adaptive sheet with its title and buttons until the study sheets
// supply theirs) and the tafsir choices, whose chosen book opens the tafsir reader at the
// card's ayah. The export's progress is an overlay over the window.
Item {
    id: host
    required property LeafPageCards cards
    // The item the sheets are shown over.
    required property Item context

    Connections {
        target: host.cards
        function onSheetWanted() {
            Kit.showAdaptiveSheet(host.context, 0.5, { builder: sheetComponent, minSize: 0.36, maxSize: 0.8 }).then(
                choice => {
                    if (choice === undefined || choice === null)
                        host.cards.sheetClosed()
                    else
                        host.cards.pressSheetButton(choice)
                })
        }
        function onTafsirChoicesWanted(surah, ayah, books) {
            TafsirChoices.show(host.context, TafsirChoices.books(books)).then(book => {
                if (book && book.id)
                    LibraryScreens.openTafsirReader(host.context, book.id, surah, ayah)
            })
        }
    }

    Component {
        id: sheetComponent
        Column {
            id: sheet
            objectName: "pageCardSheet"
            // The sheet as it was asked for; pressing closes it first.
            property var model: ({})
            Component.onCompleted: model = host.cards.sheet
            width: parent ? parent.width : 0
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            topPadding: 18
            bottomPadding: 20
            spacing: 10
            Text {
                x: 20
                width: sheet.width - 40
                text: sheet.model.title || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.family: "ThmanyahSans"
                font.pixelSize: 19
                font.weight: 700
                color: AppColors.textPrimary
            }
            Text {
                x: 20
                width: sheet.width - 40
                visible: text !== ""
                text: sheet.model.subtitle || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.family: "ThmanyahSans"
                font.pixelSize: 14
                color: AppColors.textSecondary
            }
            Repeater {
                model: sheet.model.buttons || []
                QirfaAdaptiveButton {
                    required property var modelData
                    required property int index
                    objectName: "pageCardButton-" + modelData.label
                    x: 20
                    width: sheet.width - 40
                    text: modelData.label
                    enabled: modelData.enabled
                    opacity: enabled ? 1 : 0.45
                    prominent: index === 0
                    pressAction: () => Kit.close(sheet, index)
                }
            }
        }
    }
}
