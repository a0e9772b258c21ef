import QtQuick
import Qirfa.Numerals
import Qirfa.PrintLabels
import Qirfa.Theme

// A hizb's name in the print's letter forms (1.25 times a surah label of the same size), or
// the text "الحزب " and its number while there is no label.
Item {
    id: root

    property int number: 1
    property real size: 14
    property color color: AppColors.textPrimary

    readonly property string fallbackText: "الحزب " + Numerals.format(number)
    readonly property var label: {
        // Read so the binding follows each load (it is never below 0).
        if (MushafPrintLabels.revision < 0) return undefined
        return MushafPrintLabels.hizbLabel(number)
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
        labelScale: root.scaledSize * 1.25 / 188
        lineHeight: root.scaledSize
        color: root.color
        width: implicitWidth
        height: implicitHeight
        anchors.right: parent.right
        Accessible.ignored: true
    }

    Text {
        id: fallback
        visible: !root.showsLabel
        text: root.fallbackText
        textFormat: Text.PlainText
        color: root.color
        anchors.right: parent.right
        Accessible.ignored: true
    }
}
