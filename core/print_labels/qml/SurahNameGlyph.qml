import QtQuick
import Qirfa.PrintLabels

// A surah's name in the print's own letter forms, or the text "سورة " and its name while
// the labels are not loaded or when the surah has none. Give a number or a name.
Item {
    id: root

    property int number: 0
    property string name: ""
    property real size: 14
    property color color: "black"
    property real lineHeightFactor: 1.0
    property font fallbackFont
    // Qt.AlignHCenter centres the label, Qt.AlignLeft keeps it left; anything else (and the
    // default, none) keeps it right.
    property int alignment: -1

    readonly property int resolvedNumber: number > 0 ? number : NameGlyphs.surahNumberOf(name)
    readonly property string fallbackText: name !== "" ? NameGlyphs.surahFallback(0, name)
                                                        : NameGlyphs.surahFallback(resolvedNumber, "")
    readonly property var label: {
        // Read so the binding follows each load (it is never below 0).
        if (MushafPrintLabels.revision < 0) return undefined
        return resolvedNumber > 0 ? MushafPrintLabels.surahLabel(resolvedNumber) : undefined
    }
    readonly property bool showsLabel: label !== undefined && label.valid
    readonly property real scaledSize: NameGlyphs.scaledSize(size)

    implicitWidth: showsLabel ? view.implicitWidth : fallback.implicitWidth
    implicitHeight: showsLabel ? view.implicitHeight : fallback.implicitHeight
    baselineOffset: showsLabel ? (height - view.implicitHeight) / 2 + view.baselineOffset
                               : (height - fallback.implicitHeight) / 2 + fallback.baselineOffset

    Accessible.role: Accessible.StaticText
    Accessible.name: fallbackText

    PrintLabelView {
        id: view
        visible: root.showsLabel
        label: root.showsLabel ? root.label : MushafPrintLabels.surahLabel(0)
        labelScale: root.scaledSize / 188
        lineHeight: root.scaledSize * root.lineHeightFactor
        color: root.color
        width: implicitWidth
        height: implicitHeight
        y: (root.height - height) / 2
        x: root.alignment === Qt.AlignHCenter ? (root.width - width) / 2
                                               : root.alignment === Qt.AlignLeft ? 0 : root.width - width
        Accessible.ignored: true
    }

    Text {
        id: fallback
        visible: !root.showsLabel
        width: root.width
        text: root.fallbackText
        textFormat: Text.PlainText
        font: root.fallbackFont
        color: root.color
        horizontalAlignment: root.alignment === Qt.AlignHCenter ? Text.AlignHCenter
                                                                : root.alignment === Qt.AlignLeft ? Text.AlignLeft
                                                                                                  : Text.AlignRight
        y: (root.height - implicitHeight) / 2
        Accessible.ignored: true
    }
}
