import QtQuick
import Qirfa.Theme

// A small heading over a group inside a study card: bold 10.5 px (damped by the study text
// scale), letter spacing 0.5, in the muted text colour.
Text {
    objectName: "studySectionLabel"
    property real textScale: 1
    readonly property real damped: (textScale - 1) * 0.6 + 1
    topPadding: 10
    bottomPadding: 6
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    wrapMode: Text.WordWrap
    font.family: AppTheme.current.font.family
    font.pixelSize: 10.5 * damped
    font.weight: 700
    font.letterSpacing: 0.5
    color: AppColors.textMuted
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
