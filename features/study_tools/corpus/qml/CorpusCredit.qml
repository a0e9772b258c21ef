import QtQuick
import Qirfa.Theme
import Qirfa.StudyTools.Corpus

// The corpus credit: a centred paragraph in the secondary ink; a tap opens the corpus's site
// when one is set (never over the sample data).
Text {
    id: credit
    property real fontSize: 11
    readonly property string site: CorpusCreditLine.site()
    objectName: "corpusCredit"
    text: CorpusCreditLine.text()
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(fontSize * 1.5)
    font.family: AppTheme.current.font.family
    font.pixelSize: fontSize
    color: AppColors.textSecondary
    opacity: 0.75
    Accessible.role: site.length > 0 ? Accessible.Link : Accessible.StaticText
    Accessible.name: text
    TapHandler {
        enabled: credit.site.length > 0
        onTapped: CorpusCreditLine.open()
    }
}
