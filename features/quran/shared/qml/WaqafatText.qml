import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared

// A study note with its quotations of the Quran in the Quran font. The note comes from data:
// every run is escaped before it is styled, so markup in it shows as its characters.
Text {
    id: view
    property string note: ""
    property color bodyColor: Qt.alpha(AppColors.textPrimary, 0.86)
    property real textScale: 1
    readonly property color quotationColor: { AppColors.chrome; return AppColors.chrome.tint("#8B4513") }

    text: ReaderShared.waqafatStyledText(view.note, view.bodyColor, view.quotationColor, view.textScale)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignRight
    // Right-aligned as Arabic reads, also inside a mirrored layout.
    LayoutMirroring.enabled: false
    lineHeight: 1.8
    lineHeightMode: Text.ProportionalHeight
}
