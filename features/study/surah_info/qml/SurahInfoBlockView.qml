import QtQuick
import Qirfa.Theme
import Qirfa.Study

// One block of a surah information section, by kind (only its own kind is built): a
// paragraph; a starred point (a small accent square, bold text); an item (its number or
// ordinal in a label chip, else a dot, the text, and its range chip after the text on its last
// line); a see-also reference (small, muted). Quotations, citations and plain runs in their
// styles (SurahInfoViewModel.richText); the gap above as the row says.
Item {
    id: blockView
    // The row of SurahInfoViewModel.rows.
    property var row: ({})
    readonly property var block: row
    property var infoView: null
    readonly property bool intro: !!row.intro
    readonly property string kind: block.kind || "paragraph"
    readonly property real bodySize: infoView ? infoView.bodySize : 17
    readonly property real small: infoView ? infoView.small : 1
    readonly property color textColor: infoView ? infoView.textColor : AppColors.textPrimary
    readonly property color mutedColor: infoView ? infoView.mutedColor : AppColors.textSecondary
    readonly property real gap: block.gap || 0

    objectName: "surahInfoBlock"
    implicitHeight: gap + (shown.item ? shown.item.implicitHeight : 0)

    function withAlpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
    function rich(size, weight, colour) {
        if (!blockView.infoView)
            return ""
        return blockView.infoView.viewModel.richText(blockView.block.runs || [], size, weight, colour, blockView.mutedColor,
                                                     blockView.infoView ? blockView.infoView.quotationColor : AppColors.accent)
    }

    Loader {
        id: shown
        y: blockView.gap
        width: blockView.width
        sourceComponent: blockView.kind === "point" ? point
                       : blockView.kind === "item" ? item
                       : blockView.kind === "reference" ? reference : paragraph
    }

    Component {
        id: paragraph
        Text {
            objectName: "surahInfoParagraph"
            width: blockView.width
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: blockView.rich(blockView.bodySize * (blockView.intro ? 1.04 : 1), 400,
                                 blockView.withAlpha(blockView.textColor, 0.88))
        }
    }

    Component {
        id: point
        Item {
            width: blockView.width
            implicitHeight: pointText.implicitHeight
            Rectangle {
                id: square
                anchors.left: parent.left
                y: 0.62 * blockView.bodySize
                width: 6
                height: 6
                radius: 2
                color: AppColors.accent
            }
            Text {
                id: pointText
                objectName: "surahInfoPoint"
                anchors.left: square.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                text: blockView.rich(blockView.bodySize, 700, blockView.textColor)
            }
        }
    }

    Component {
        id: item
        Item {
            id: itemRow
            width: blockView.width
            implicitHeight: Math.max(itemBody.height, marker.y + marker.height)
            readonly property bool labelled: (blockView.block.label || "") !== ""
            readonly property bool ranged: !!blockView.block.ranged
            Item {
                id: marker
                anchors.left: parent.left
                y: itemRow.labelled ? 0.28 * blockView.bodySize : 0.7 * blockView.bodySize
                width: itemRow.labelled ? labelChip.width : 13
                height: itemRow.labelled ? labelChip.height : 5
                Rectangle {
                    id: labelChip
                    objectName: "surahInfoItemLabel"
                    visible: itemRow.labelled
                    anchors.left: parent.left
                    width: Math.max(22 * blockView.small, labelText.implicitWidth + 10)
                    height: 20 * blockView.small
                    radius: 6
                    color: blockView.withAlpha(AppColors.accent, 0.12)
                    Text {
                        id: labelText
                        anchors.centerIn: parent
                        text: blockView.block.label || ""
                        textFormat: Text.PlainText
                        color: AppColors.accent
                        font.family: AppTheme.current.font.family
                        font.pixelSize: Math.round(10.5 * blockView.small)
                        font.weight: Font.Black
                    }
                }
                Rectangle {
                    visible: !itemRow.labelled
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    width: 5
                    height: 5
                    radius: 2.5
                    color: blockView.withAlpha(AppColors.accent, 0.7)
                }
            }
            Item {
                id: itemBody
                anchors.left: marker.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                height: itemRow.ranged ? (rangedText.item ? rangedText.item.implicitHeight : 0) : plainItem.implicitHeight
                Text {
                    id: plainItem
                    objectName: "surahInfoItem"
                    visible: !itemRow.ranged
                    width: parent.width
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: itemRow.ranged ? "" : blockView.rich(blockView.bodySize, 400, blockView.withAlpha(blockView.textColor, 0.9))
                }
                // A ranged item's text is an edit, whose end's place puts the chip after it.
                Loader {
                    id: rangedText
                    active: itemRow.ranged
                    width: parent.width
                    sourceComponent: SurahInfoRangedText {
                        block: blockView.block
                        infoView: blockView.infoView
                        bodySize: blockView.bodySize
                        small: blockView.small
                        html: blockView.rich(blockView.bodySize, 400, blockView.withAlpha(blockView.textColor, 0.9))
                    }
                }
            }
        }
    }

    Component {
        id: reference
        Text {
            objectName: "surahInfoReference"
            width: blockView.width
            text: blockView.block.text || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            lineHeight: 1.6
            color: blockView.withAlpha(blockView.mutedColor, 0.75)
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(11.5 * blockView.small)
        }
    }
}
