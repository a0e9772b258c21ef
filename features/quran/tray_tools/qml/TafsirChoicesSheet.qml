import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.TrayTools

// "اختر التفسير": one tile per book in the order given (its title, its author line when it
// has one); a tap closes the sheet with that book. No books: the heading alone.
Column {
    id: sheet
    property var books: TafsirChoices.pendingBooks

    objectName: "tafsir-choices"
    width: parent ? parent.width : 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 8
    bottomPadding: 16
    Text {
        x: 20
        width: sheet.width - 40
        bottomPadding: 8
        text: "اختر التفسير"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font.family: "ThmanyahSans"
        font.pixelSize: 17
        font.weight: 600
        lineHeight: 1.5
        color: AppColors.textPrimary
    }
    Repeater {
        model: sheet.books || []
        TafsirChoiceTile {
            required property var modelData
            objectName: "tafsir-choice-" + (modelData.id || "")
            width: sheet.width
            title: modelData.title_ar || modelData.title || ""
            subtitle: modelData.author_ar || modelData.author || ""
            tap: () => Kit.close(sheet, modelData)
        }
    }
}
