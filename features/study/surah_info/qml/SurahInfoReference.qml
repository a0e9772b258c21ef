import QtQuick
import Qirfa.Theme
import Qirfa.Study

// A see-also line: its text through the numerals formatter, small and muted.
Text {
    id: block
    // The row of SurahInfoViewModel.rows and the SurahInfoView it belongs to.
    property var row: ({})
    property var infoView: null
    readonly property real gap: row.gap || 0
    readonly property real bodySize: infoView ? infoView.bodySize : 17
    readonly property real small: infoView ? infoView.small : 1

    readonly property color mutedColor: infoView ? infoView.mutedColor : AppColors.textSecondary

    objectName: "surahInfoReference"
    topPadding: gap
    text: row.text || ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    lineHeight: 1.6
    color: Qt.rgba(mutedColor.r, mutedColor.g, mutedColor.b, 0.75)
    font.family: AppTheme.current.font.family
    font.pixelSize: Math.round(11.5 * small)
}
