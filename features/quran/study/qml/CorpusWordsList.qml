import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.Quran.Study
import Qirfa.StudyTools.Corpus

// The corpus's words of an ayah, one card each: the printed word where the two numberings map
// its ayah one to one, else the typed word; its grammar line; its segments when it has two or
// more; chips for its root (opens the root's screen), its lemma and its relations (open their
// grammar chapter when they have one). The note on script and numbering and the corpus credit
// close it. Loads nothing; its height is its content, the card scrolls it.
Column {
    id: list
    property var words: []
    property color ink: AppColors.textPrimary
    property color soft: AppColors.textSecondary
    property real scale_: 1
    // Where the chips' screens open from.
    property QtObject context: list
    readonly property var rows: StudyCorpusRules.rows(words)
    readonly property color accent: AppColors.chrome.tint(Qt.color("#3F7FB0"))
    readonly property color green: AppColors.chrome.tint(Qt.color("#4F8F5F"))
    readonly property real chipSize: ((scale_ - 1) * 0.6 + 1) * 11.5
    objectName: "corpusWordsList"
    topPadding: 10
    bottomPadding: 16
    spacing: 8

    Repeater {
        model: list.rows
        delegate: Item {
            id: row
            required property var modelData
            readonly property bool printed: modelData.word > 0
            objectName: "corpusWordRow"
            x: 16
            width: list.width - 32
            height: rowColumn.implicitHeight
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: AppColors.surface
                border.width: 1
                border.color: Qt.alpha(list.accent, 0.18)
            }
            Column {
                id: rowColumn
                width: parent.width
                padding: 10
                spacing: 6
                Row {
                    id: head
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    width: parent.width - 20
                    layoutDirection: Qt.RightToLeft
                    spacing: 10
                    Loader {
                        id: wordLoader
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: row.printed ? printedWord : typedWord
                    }
                    Text {
                        objectName: "corpusGrammar"
                        width: head.width - wordLoader.width - head.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.grammar
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.WordWrap
                        font: AppTextStyles.bookText(13 * list.scale_, 1.6).font
                        color: list.ink
                        opacity: 0.85
                    }
                }
                Text {
                    objectName: "corpusSegments"
                    visible: row.modelData.segments.length > 0
                    x: 10
                    width: parent.width - 20
                    text: row.modelData.segments
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.WordWrap
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11.5 * list.scale_
                    color: list.soft
                }
                Flow {
                    objectName: "corpusChips"
                    visible: row.modelData.chips.length > 0
                    x: 10
                    width: parent.width - 20
                    layoutDirection: Qt.RightToLeft
                    spacing: 6
                    Repeater {
                        model: row.modelData.chips
                        delegate: Rectangle {
                            id: chip
                            required property var modelData
                            readonly property color colour: modelData.kind === "root" ? list.accent
                                : modelData.kind === "relation" ? list.green : list.soft
                            objectName: "corpusChip-" + modelData.kind
                            width: chipText.implicitWidth + 14
                            height: chipText.implicitHeight + 6
                            radius: 6
                            color: Qt.alpha(colour, 0.08)
                            border.width: 1
                            border.color: Qt.alpha(colour, modelData.tappable ? 0.4 : 0.15)
                            Text {
                                id: chipText
                                anchors.centerIn: parent
                                text: chip.modelData.label
                                textFormat: Text.PlainText
                                font.family: AppTheme.current.font.family
                                font.pixelSize: list.chipSize
                                color: chip.colour
                            }
                            TapHandler {
                                enabled: chip.modelData.tappable
                                onTapped: {
                                    if (chip.modelData.kind === "root")
                                        StudyCorpusRules.openRoot(list.context, chip.modelData.root)
                                    else
                                        StudyCorpusRules.openChapter(list.context, chip.modelData.chapterId)
                                }
                            }
                        }
                    }
                }
            }
            Component {
                id: printedWord
                PrintedWord {
                    objectName: "corpusPrintedWord"
                    surah: row.modelData.surah
                    ayah: row.modelData.ayah
                    word: row.modelData.word
                    size: 30 * list.scale_
                    color: list.ink
                    fallbackText: row.modelData.text
                    semanticsLabel: row.modelData.text
                }
            }
            Component {
                id: typedWord
                Text {
                    objectName: "corpusTypedWord"
                    text: row.modelData.text
                    textFormat: Text.PlainText
                    font: AppTextStyles.quranText(19 * list.scale_).font
                    color: list.ink
                }
            }
        }
    }
    Column {
        width: list.width
        spacing: 4
        Text {
            objectName: "corpusClosingNote"
            width: parent.width
            text: StudyCorpusRules.closingNote()
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.family: AppTheme.current.font.family
            font.pixelSize: 10
            color: list.soft
        }
        CorpusCredit {
            width: parent.width
            fontSize: 9.5
        }
    }
}
