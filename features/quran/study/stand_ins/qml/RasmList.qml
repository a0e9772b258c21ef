import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.Study

// Stand-in of the rasm list: the entries by word number as plain text ("الكلمة n" and the
// word, then each rule's title, its sentence and a link to the rule's page), then the book's
// source line. The link calls `onOpenPage(rule)` with the rule's {title, sentence, role,
// pdfPage}.
Column {
    id: list
    property int surah: 0
    property int ayah: 0
    property var entries: []
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real scale_: 1
    property var onOpenPage: null
    readonly property var words: StudyRasmRules.words(entries)
    objectName: "rasmList"
    topPadding: 10
    bottomPadding: 16
    spacing: 12

    Repeater {
        model: list.words
        delegate: Column {
            id: word
            required property var modelData
            objectName: "rasmWord"
            x: 16
            width: list.width - 32
            spacing: 4
            Text {
                objectName: "rasmWordHeading"
                width: parent.width
                text: "الكلمة " + Numerals.format(String(word.modelData.word)) + ": " + word.modelData.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.WordWrap
                font.family: AppTheme.current.font.family
                font.pixelSize: 14 * list.scale_
                font.bold: true
                color: list.textColor
            }
            Repeater {
                model: word.modelData.rules
                delegate: Column {
                    id: rule
                    required property var modelData
                    width: word.width
                    spacing: 2
                    Text {
                        objectName: "rasmRuleTitle"
                        width: parent.width
                        text: rule.modelData.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.WordWrap
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13 * list.scale_
                        color: list.textColor
                    }
                    Text {
                        width: parent.width
                        text: rule.modelData.sentence
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.WordWrap
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12 * list.scale_
                        color: list.mutedColor
                    }
                    Text {
                        objectName: "rasmPageLink"
                        anchors.right: parent.right
                        text: "الصفحة " + Numerals.format(String(rule.modelData.pdfPage)) + " من الكتاب ◂"
                        textFormat: Text.PlainText
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12
                        font.underline: true
                        color: AppColors.accent
                        TapHandler {
                            onTapped: if (typeof list.onOpenPage === "function") list.onOpenPage(rule.modelData)
                        }
                    }
                }
            }
        }
    }
    Text {
        objectName: "rasmSource"
        width: list.width
        text: StudyRasmRules.sourceLine()
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 10
        color: list.mutedColor
        opacity: 0.6
    }
}
