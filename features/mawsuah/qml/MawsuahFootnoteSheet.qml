import QtQuick
import Qirfa.Theme
import Qirfa.Mawsuah.Blocks

// A footnote in its sheet: "الحاشية n", then the note's text a size below the article's at a
// fixed line height, Quran quotations always in the narration's own style; markers inside
// a note do nothing, a citation answers citationTapped.
Column {
    id: sheet
    property string heading
    property var runs
    property real fontSize: 18
    property string highlight: ""

    signal citationTapped(var citation)

    objectName: "mawsuah-footnote-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 8
    bottomPadding: 24
    spacing: 12

    Text {
        objectName: "mawsuah-footnote-heading"
        x: 20
        width: sheet.width - 40
        text: sheet.heading
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.chrome.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 18
        font.weight: 700
    }
    MawsuahParagraph {
        objectName: "mawsuah-footnote-text"
        x: 20
        width: sheet.width - 40
        runs: sheet.runs
        fontSize: sheet.fontSize
        lineHeight: 1.95
        align: "start"
        hafsScript: false
        footnotes: false
        highlight: sheet.highlight
        onCitationTapped: (citation) => sheet.citationTapped(citation)
    }
}
