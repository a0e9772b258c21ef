import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Study

// Stand-in of the corpus credit: its line as plain centred text at the size asked.
Text {
    property real fontSize: 9.5
    objectName: "corpusCredit"
    text: StudyCorpusRules.credit()
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    font.family: AppTheme.current.font.family
    font.pixelSize: fontSize
    color: AppColors.textSecondary
}
