import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Mawsuah.Blocks

// One list of runs as styled right-to-left text (the rich text of MawsuahParagraphState):
// Quran quotations in ornate brackets, tappable citations and footnote markers, the highlight
// marked. A tap on a citation answers citationTapped, on a marker footnoteTapped when
// `footnotes` is on.
MawsuahSelectableText {
    id: paragraph

    property var runs
    property var chrome: AppColors.chrome
    property real fontSize: 19
    property real lineHeight: 2
    // "start", "justify" or "center".
    property string align: "start"
    property string highlight: ""
    property bool hafsScript: false
    property bool footnotes: true
    readonly property alias spans: spanState

    signal citationTapped(var citation)
    signal footnoteTapped(int number)

    text: spanState.html
    isTarget: function (link) { return spanState.isTarget(link) }
    onTapped: (link) => spanState.tap(link)

    MawsuahParagraphState {
        id: spanState
        runs: paragraph.runs
        chrome: paragraph.chrome
        fontSize: paragraph.fontSize
        lineHeight: paragraph.lineHeight
        align: paragraph.align
        highlight: paragraph.highlight
        hafsScript: paragraph.hafsScript
        footnotes: paragraph.footnotes
        easternNumerals: NumeralsSwitch.useEastern
        onCitationTapped: (citation) => paragraph.citationTapped(citation)
        onFootnoteTapped: (number) => paragraph.footnoteTapped(number)
    }
}
