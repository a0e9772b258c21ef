import QtQuick
import Qirfa.PrintLabels
import Qirfa.Theme

// A surah's printed name inside a line of text: the label centred in a line box one scaled
// size high, so it sits on the text's baseline; "سورة " and the name without a label.
Item {
    id: root

    property int number: 1
    property real size: 14
    property color color: AppColors.textPrimary

    readonly property string fallbackText: NameGlyphs.surahFallback(number, "")
    readonly property var label: {
        // Read so the binding follows each load (it is never below 0).
        if (MushafPrintLabels.revision < 0) return undefined
        return MushafPrintLabels.surahLabel(number)
    }
    readonly property bool showsLabel: label.valid
    readonly property real scaledSize: NameGlyphs.scaledSize(size)

    implicitWidth: showsLabel ? view.implicitWidth : fallback.implicitWidth
    implicitHeight: showsLabel ? view.implicitHeight : fallback.implicitHeight
    baselineOffset: showsLabel ? view.baselineOffset : fallback.baselineOffset

    Accessible.role: Accessible.StaticText
    Accessible.name: fallbackText

    PrintLabelView {
        id: view
        visible: root.showsLabel
        label: root.label
        labelScale: root.scaledSize / 188
        lineHeight: root.scaledSize
        color: root.color
        width: implicitWidth
        height: implicitHeight
        Accessible.ignored: true
    }

    Text {
        id: fallback
        visible: !root.showsLabel
        text: root.fallbackText
        textFormat: Text.PlainText
        color: root.color
        Accessible.ignored: true
    }
}
