import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.Quran.WordStudy
import Qirfa.Quran.Study

// The ten readings' words of an ayah, one entry each: the word from the printed page (to the
// next word for a pair), the narration's block where it belongs (its tier chip and statements),
// the readings with their readers, the narration's own badged, the reasons under a lone word;
// the source line closes the list. Loads nothing, handles no taps: its height is its content,
// the card scrolls it.
Column {
    id: list
    property int surah: 1
    property int ayah: 1
    property var items: []
    property color accent: AppColors.accent
    property color ink: AppColors.textPrimary
    property color soft: AppColors.textSecondary
    property real scale_: 1
    property string source: ""
    readonly property var entries: StudyQiraatRules.ashrEntries(items)
    readonly property real chipSize: ((scale_ - 1) * 0.6 + 1) * 11.5
    objectName: "qiraatAshrList"
    spacing: 14
    topPadding: 10
    bottomPadding: 16

    Repeater {
        model: list.entries
        delegate: Column {
            id: entry
            required property var modelData
            required property int index
            objectName: "qiraatAshrEntry"
            x: 16
            width: list.width - 32
            spacing: 0

            PrintedAyah {
                id: heading
                objectName: "qiraatAshrHeading"
                width: entry.width
                surah: list.surah
                ayah: list.ayah
                fromWord: entry.modelData.word
                toWord: entry.modelData.toWord
                size: 28 * list.scale_
                color: list.ink
                alignment: 1
                fallbackText: "﴿ " + entry.modelData.text + " ﴾"
                leading: Text { text: "﴿ "; color: list.ink; font: AppTextStyles.quranText(16 * list.scale_).font }
                trailing: Row {
                    layoutDirection: Qt.RightToLeft
                    Text { text: " ﴾"; color: list.ink; font: AppTextStyles.quranText(16 * list.scale_).font }
                    Text {
                        visible: entry.modelData.twoSuffix
                        anchors.verticalCenter: parent.verticalCenter
                        text: "  مع ما بعدها"
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 11
                        color: list.soft
                    }
                }
                fallback: Component {
                    Text {
                        objectName: "qiraatAshrTyped"
                        text: heading.fallbackText + (entry.modelData.twoSuffix ? "  مع ما بعدها" : "")
                        color: list.ink
                        font: AppTextStyles.quranText(16 * list.scale_).font
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                    }
                }
            }
            Column {
                objectName: "qiraatAshrBlock"
                visible: entry.modelData.block
                width: parent.width
                topPadding: 4
                spacing: 4
                ReadingTierChip {
                    objectName: "qiraatAshrTier"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: entry.modelData.tierText
                    colour: entry.modelData.tierQuiet ? list.soft : list.accent
                    strong: entry.modelData.tierStrong
                }
                Repeater {
                    model: entry.modelData.statements
                    delegate: Text {
                        required property string modelData
                        objectName: "qiraatAshrStatement"
                        width: entry.width
                        text: modelData
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13 * list.scale_
                        color: list.ink
                    }
                }
            }
            Item { width: 1; height: 8 }
            Repeater {
                model: entry.modelData.rows
                delegate: Item {
                    id: row
                    required property var modelData
                    objectName: "qiraatAshrRow"
                    readonly property bool qalun: modelData.qalun
                    width: entry.width
                    height: rowColumn.implicitHeight + 6
                    Rectangle {
                        width: parent.width
                        height: rowColumn.implicitHeight
                        radius: 8
                        color: row.qalun ? Qt.alpha(list.accent, 0.07) : "transparent"
                        border.width: row.qalun ? 1 : 0.6
                        border.color: Qt.alpha(list.accent, row.qalun ? 0.45 : 0.18)
                    }
                    Column {
                        id: rowColumn
                        width: parent.width
                        padding: 8
                        spacing: 3
                        Row {
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            layoutDirection: Qt.RightToLeft
                            spacing: 6
                            Rectangle {
                                objectName: "qiraatAshrQalunBadge"
                                visible: row.qalun
                                width: badge.implicitWidth + 10
                                height: badge.implicitHeight + 4
                                radius: 4
                                color: Qt.alpha(list.accent, 0.14)
                                anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    id: badge
                                    anchors.centerIn: parent
                                    text: "قراءة قالون"
                                    font.family: AppTheme.current.font.family
                                    font.pixelSize: 10
                                    font.bold: true
                                    color: list.accent
                                }
                            }
                            Text {
                                objectName: "qiraatAshrReading"
                                text: row.modelData.reading
                                textFormat: Text.PlainText
                                font.family: AppTheme.current.font.family
                                font.pixelSize: list.chipSize
                                font.bold: true
                                color: list.accent
                            }
                        }
                        Text {
                            objectName: "qiraatAshrRowText"
                            width: parent.width - 16
                            x: 8
                            text: row.modelData.text
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignRight
                            wrapMode: Text.WordWrap
                            font: AppTextStyles.bookText(13.5 * list.scale_, 1.6).font
                            color: list.ink
                            opacity: 0.9
                        }
                    }
                }
            }
            Text {
                objectName: "qiraatAshrWhy"
                visible: entry.modelData.why.length > 0
                width: entry.width
                text: entry.modelData.why
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.WordWrap
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                color: list.soft
            }
        }
    }
    Text {
        objectName: "qiraatAshrSource"
        width: list.width
        text: list.source
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 10
        color: list.soft
        opacity: 0.6
    }
}
