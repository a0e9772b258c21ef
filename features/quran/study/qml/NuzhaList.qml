import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Study

// The graded gharib glossary's words of an ayah: one card per word (the word, its meaning,
// the glossary's own spelling when it differs, and its level, whose row opens the level's
// book at the word), then the book's source line. Its text grows at six tenths of the shared
// scale's rate. The card around it scrolls it.
Column {
    id: list
    // NuzhaEntry maps ({level, word, form, meaning, topicId}), in the repository's order.
    property var entries: []
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    // Called with an entry when its level row is tapped.
    property var onOpen: null
    readonly property real s: StudyNuzhaRules.listScale(textScale)
    readonly property color accent: AppColors.chrome.tint("#C0392B")
    objectName: "nuzhaList"
    spacing: 8

    Repeater {
        model: list.entries
        Rectangle {
            id: item
            required property var modelData
            objectName: "nuzhaEntry"
            width: list.width
            height: itemColumn.implicitHeight + 20
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(list.accent.r, list.accent.g, list.accent.b, 0.22)
            Column {
                id: itemColumn
                x: 14
                y: 10
                width: parent.width - 28
                spacing: 4
                Text {
                    objectName: "nuzhaWord"
                    width: parent.width
                    text: "﴿" + item.modelData.word + "﴾"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    LayoutMirroring.enabled: false
                    wrapMode: Text.WordWrap
                    font: AppTextStyles.hafsText(19 * list.s).font
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(19 * list.s * 1.7)
                    color: list.accent
                }
                Text {
                    objectName: "nuzhaMeaning"
                    width: parent.width
                    text: item.modelData.meaning
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    LayoutMirroring.enabled: false
                    wrapMode: Text.WordWrap
                    font: AppTextStyles.bookText(15.5 * list.s).font
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(15.5 * list.s * 1.7)
                    color: Qt.rgba(list.textColor.r, list.textColor.g, list.textColor.b, 0.9)
                }
                Text {
                    objectName: "nuzhaForm"
                    visible: item.modelData.form !== item.modelData.word
                    width: parent.width
                    text: "﴿" + item.modelData.form + "﴾"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    LayoutMirroring.enabled: false
                    wrapMode: Text.WordWrap
                    font: AppTextStyles.hafsText(14.5 * list.s).font
                    color: Qt.rgba(list.accent.r, list.accent.g, list.accent.b, 0.85)
                }
                Item {
                    objectName: "nuzhaLevel"
                    width: parent.width
                    height: levelRow.implicitHeight + 8
                    Accessible.role: Accessible.Link
                    Accessible.name: levelText.text
                    Accessible.onPressAction: list.open(item.modelData)
                    Row {
                        id: levelRow
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        layoutDirection: Qt.RightToLeft
                        spacing: 6
                        FaIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: 0xf02d
                            size: 11 * list.s
                            color: list.accent
                        }
                        Text {
                            id: levelText
                            objectName: "nuzhaLevelText"
                            text: StudyNuzhaRules.levelLine(item.modelData.level)
                            textFormat: Text.PlainText
                            font.family: AppTheme.current.font.family
                            font.pixelSize: Math.round(11.5 * list.s)
                            font.weight: Font.Bold
                            color: list.accent
                        }
                    }
                    TapHandler { onTapped: list.open(item.modelData) }
                }
            }
        }
    }
    Text {
        objectName: "nuzhaSource"
        width: list.width
        topPadding: 4
        text: StudyNuzhaRules.sourceLine()
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(9.5)
        color: list.mutedColor
        opacity: 0.6
    }

    function open(entry) {
        if (typeof list.onOpen === "function")
            list.onOpen(entry)
    }
}
