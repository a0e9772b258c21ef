import QtQuick
import Qirfa.AppSupport

// The metadata sheet's content: its title, why the facts go with every message, and one line
// per fact ("key: value"), each read left to right. Laid out right to left.
Column {
    id: sheet
    property QtObject style: null
    property var lines: []

    objectName: "support-metadata-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    padding: 20
    spacing: 10

    Text {
        width: sheet.width - 2 * sheet.padding
        text: "ما يُرسل مع رسالتك"
        textFormat: Text.PlainText
        color: sheet.style.text
        font.family: sheet.style.fontFamily
        font.pixelSize: 17
        font.bold: true
    }
    Text {
        width: sheet.width - 2 * sheet.padding
        text: "ليعرف المطوّر جهازك وإصدار التطبيق دون أن يسألك. لا يُرسل شيء غير هذا."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: sheet.style.subtle
        font.family: sheet.style.fontFamily
        font.pixelSize: 14
        lineHeightMode: Text.FixedHeight
        lineHeight: 14 * sheet.style.smallLineHeight
    }
    Repeater {
        model: sheet.lines
        delegate: Text {
            required property string modelData
            objectName: "support-metadata-line"
            width: sheet.width - 2 * sheet.padding
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            // Keys and values read left to right.
            LayoutMirroring.enabled: false
            horizontalAlignment: Text.AlignLeft
            color: sheet.style.text
            font.family: "monospace"
            font.pixelSize: 13
        }
    }
    Item { width: 1; height: 8 }
}
