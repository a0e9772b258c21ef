import QtQuick
import Qirfa.Theme
import Qirfa.Study

// A paragraph of a surah information section: its runs at the body size (× 1.04 in the
// introduction), the text colour at 88 %.
Text {
    id: block
    // The row of SurahInfoViewModel.rows and the SurahInfoView it belongs to.
    property var row: ({})
    property var infoView: null
    readonly property real gap: row.gap || 0
    readonly property real bodySize: infoView ? infoView.bodySize : 17
    readonly property real small: infoView ? infoView.small : 1

    objectName: "surahInfoParagraph"
    topPadding: gap
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    text: infoView ? infoView.rich(row, bodySize * (row.intro ? 1.04 : 1), 400, 0.88) : ""
}
