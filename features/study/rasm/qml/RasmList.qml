import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.Printed
import Qirfa.Study

// An ayah's rasm entries by word, ascending: a box per word with the word as printed and its
// number, then a folded rule tile per entry; the book's source line closes the list.
Column {
    id: list
    property int surah: 0
    property int ayah: 0
    property var entries: []
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real scale_: 1
    property var onOpenPage: null
    readonly property color accent: AppColors.chrome.tint("#8a5a2b")
    readonly property var groups: RasmInkRules.byWord(entries)
    objectName: "rasmList"
    topPadding: 8
    bottomPadding: 12
    spacing: 10

    Repeater {
        model: list.groups
        delegate: Rectangle {
            id: group
            required property var modelData
            objectName: "rasmWord"
            x: 14
            width: list.width - 28
            height: body.implicitHeight + 14
            radius: 12
            color: AppColors.chrome.surface
            border.color: Qt.rgba(list.accent.r, list.accent.g, list.accent.b, 0.22)
            border.width: 1
            Column {
                id: body
                x: 12
                y: 6
                width: parent.width - 24
                Item {
                    width: body.width
                    height: Math.max(printed.implicitHeight, wordNumber.implicitHeight)
                    PrintedWord {
                        id: printed
                        objectName: "rasmWordPrinted"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        surah: list.surah
                        ayah: list.ayah
                        word: group.modelData.word
                        color: list.accent
                        size: 34 * list.scale_
                        semanticsLabel: group.modelData.text
                        fallbackText: group.modelData.text
                        fallbackFont: AppTextStyles.quranText(22 * list.scale_).font
                        fallbackLineHeight: 1.9
                    }
                    Text {
                        id: wordNumber
                        objectName: "rasmWordHeading"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: "الكلمة " + Numerals.format(String(group.modelData.word))
                        textFormat: Text.PlainText
                        font.family: AppTheme.current.font.family
                        font.pixelSize: Math.round(10.5)
                        color: list.mutedColor
                        opacity: 0.75
                    }
                }
                Repeater {
                    model: group.modelData.entries
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: body.width
                        Item {
                            visible: index > 0
                            width: parent.width
                            height: visible ? 14 : 0
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                height: 0.5
                                color: AppColors.chrome.border
                            }
                        }
                        RasmRuleTile {
                            width: parent.width
                            surah: list.surah
                            ayah: list.ayah
                            entry: modelData
                            textColor: list.textColor
                            titleColor: list.textColor
                            accent: list.accent
                            scale_: list.scale_
                            onOpenPage: list.onOpenPage
                            initiallyOpen: false
                        }
                    }
                }
            }
        }
    }
    Text {
        objectName: "rasmSource"
        width: list.width
        text: RasmInkRules.sourceLine()
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(9.5)
        color: list.mutedColor
        opacity: 0.6
    }
}
