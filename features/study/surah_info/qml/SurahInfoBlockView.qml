import QtQuick
import Qirfa.Theme
import Qirfa.Study

// One block of a surah information section, by kind: a paragraph; a starred point (a small
// accent square, bold text); an item (its number or ordinal in a label chip, else a dot, the
// text, and its range chip after the text on its last line); a see-also reference (small,
// muted). Quotations, citations and plain runs in their styles (SurahInfoViewModel.richText).
Column {
    id: blockView
    property var block: ({})
    property var infoView: null
    property bool intro: false
    readonly property string kind: block.kind || "paragraph"
    readonly property real bodySize: infoView ? infoView.bodySize : 17
    readonly property real small: infoView ? infoView.small : 1
    readonly property color textColor: infoView ? infoView.textColor : AppColors.textPrimary
    readonly property color mutedColor: infoView ? infoView.mutedColor : AppColors.textSecondary

    objectName: "surahInfoBlock"
    topPadding: block.gap || 0

    function withAlpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
    function rich(size, weight, colour) {
        return blockView.infoView.model.richText(blockView.block.runs || [], size, weight, colour, blockView.mutedColor,
                                           blockView.infoView ? blockView.infoView.quotationColor : AppColors.accent)
    }

    // Paragraph.
    TextEdit {
        visible: blockView.kind === "paragraph"
        width: parent.width
        height: visible ? implicitHeight : 0
        objectName: "surahInfoParagraph"
        readOnly: true
        selectByMouse: false
        activeFocusOnPress: false
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        horizontalAlignment: TextEdit.AlignLeft
        text: visible ? blockView.rich(blockView.bodySize * (blockView.intro ? 1.04 : 1), 400,
                                       blockView.withAlpha(blockView.textColor, 0.88)) : ""
    }

    // Point.
    Item {
        visible: blockView.kind === "point"
        width: parent.width
        height: visible ? pointText.implicitHeight : 0
        Rectangle {
            id: square
            anchors.left: parent.left
            y: 0.62 * blockView.bodySize
            width: 6
            height: 6
            radius: 2
            color: AppColors.accent
        }
        TextEdit {
            id: pointText
            objectName: "surahInfoPoint"
            anchors.left: square.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            readOnly: true
            selectByMouse: false
            activeFocusOnPress: false
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignLeft
            text: parent.visible ? blockView.rich(blockView.bodySize, 700, blockView.textColor) : ""
        }
    }

    // Item.
    Item {
        id: item
        visible: blockView.kind === "item"
        width: parent.width
        height: visible ? Math.max(itemBody.height, marker.y + marker.height) : 0
        readonly property bool labelled: (blockView.block.label || "") !== ""
        Item {
            id: marker
            anchors.left: parent.left
            y: item.labelled ? 0.28 * blockView.bodySize : 0.7 * blockView.bodySize
            width: item.labelled ? labelChip.width : 13
            height: item.labelled ? labelChip.height : 5
            Rectangle {
                id: labelChip
                objectName: "surahInfoItemLabel"
                visible: item.labelled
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
                visible: !item.labelled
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
            height: blockView.block.ranged ? placement.height : itemText.implicitHeight
            TextEdit {
                id: itemText
                objectName: "surahInfoItem"
                width: parent.width
                readOnly: true
                selectByMouse: false
                activeFocusOnPress: false
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                horizontalAlignment: TextEdit.AlignLeft
                text: item.visible ? blockView.rich(blockView.bodySize, 400, blockView.withAlpha(blockView.textColor, 0.9)) : ""
            }
            // Where the range chip goes after the text's end, read again whenever the text
            // is laid out anew.
            readonly property var placement: {
                itemText.contentHeight; itemText.width; itemText.text; rangeChip.width
                return blockView.infoView.model.chipPlacement(itemText.positionToRectangle(itemText.length), itemText.width,
                                                        itemText.implicitHeight, rangeChip.width, rangeChip.height,
                                                        0.3 * blockView.bodySize)
            }
            Rectangle {
                id: rangeChip
                objectName: "surahInfoRangeChip"
                visible: !!blockView.block.ranged
                x: itemBody.placement.x
                y: itemBody.placement.y
                width: rangeText.implicitWidth + 14
                height: rangeText.implicitHeight + 4
                radius: 7
                color: "transparent"
                border.width: 1
                border.color: blockView.withAlpha(AppColors.accent, 0.35)
                Accessible.role: Accessible.Button
                Accessible.name: rangeText.text
                Accessible.onPressAction: blockView.infoView.openRange(blockView.block.rangeAyah)
                Text {
                    id: rangeText
                    anchors.centerIn: parent
                    text: blockView.block.rangeText || ""
                    textFormat: Text.PlainText
                    color: AppColors.accent
                    font.family: AppTheme.current.font.family
                    font.pixelSize: Math.round(10.5 * blockView.small)
                    font.weight: Font.Bold
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: blockView.infoView.openRange(blockView.block.rangeAyah)
                }
            }
        }
    }

    // Reference.
    Text {
        visible: blockView.kind === "reference"
        width: parent.width
        height: visible ? implicitHeight : 0
        objectName: "surahInfoReference"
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
