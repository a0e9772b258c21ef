import QtQuick
import Qirfa.Theme

// A first card's section label ("دراسة الآية", "أدوات").
Text {
    x: 16
    topPadding: 10
    bottomPadding: 8
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    font.family: "ThmanyahSans"
    font.pixelSize: Math.round(10.5)
    font.weight: 700
    font.letterSpacing: 0.5
    color: AppColors.textSecondary
}
