import QtQuick
import Qirfa.Theme

// A mark beside a place's printed words: "…" where the place starts or ends inside an ayah,
// "﴿n﴾" after every ayah but its last.
Text {
    objectName: "tanzilMark"
    textFormat: Text.PlainText
    font.family: AppTheme.current.font.family
    font.pixelSize: 14
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(14 * 1.6)
}
