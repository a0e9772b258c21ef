import QtQuick
import Qirfa.Theme

// The heading placed before the talk clips of a notes list; sized by the study text scale,
// damped as labels are.
Text {
    property real textScale: 1
    objectName: "studyTalksLabel"
    text: "مقاطع مرئية"
    textFormat: Text.PlainText
    font.family: AppTheme.current.font.family
    font.pixelSize: Math.round(11.5 * ((textScale - 1) * 0.6 + 1))
    font.weight: 800
}
