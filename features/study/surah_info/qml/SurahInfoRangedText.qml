import QtQuick
import Qirfa.Theme
import Qirfa.Study

// An item's text with its range chip after it: on the text's last line, centred on it, when
// it fits there, else at the start of a line of its own (SurahInfoViewModel.chipPlacement). A
// tap on the chip opens the range's first ayah in the edition's numbering.
Item {
    id: ranged
    property var block: ({})
    property var infoView: null
    property real bodySize: 17
    property real small: 1
    property string html: ""
    // Where the chip goes, read again whenever the text is laid out anew.
    readonly property var placement: {
        itemText.contentHeight; itemText.width; itemText.text; rangeChip.width
        return infoView ? infoView.viewModel.chipPlacement(itemText.positionToRectangle(itemText.length), itemText.width,
                                                            itemText.implicitHeight, rangeChip.width, rangeChip.height,
                                                            0.3 * bodySize)
                        : ({ x: 0, y: 0, height: itemText.implicitHeight })
    }

    implicitHeight: placement.height

    TextEdit {
        id: itemText
        objectName: "surahInfoItem"
        width: ranged.width
        readOnly: true
        selectByMouse: false
        activeFocusOnPress: false
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        horizontalAlignment: TextEdit.AlignLeft
        text: ranged.html
    }
    Rectangle {
        id: rangeChip
        objectName: "surahInfoRangeChip"
        x: ranged.placement.x
        y: ranged.placement.y
        width: rangeText.implicitWidth + 14
        height: rangeText.implicitHeight + 4
        radius: 7
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.35)
        Accessible.role: Accessible.Button
        Accessible.name: rangeText.text
        Accessible.onPressAction: ranged.infoView.openRange(ranged.block.rangeAyah)
        Text {
            id: rangeText
            anchors.centerIn: parent
            text: ranged.block.rangeText || ""
            textFormat: Text.PlainText
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(10.5 * ranged.small)
            font.weight: Font.Bold
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: ranged.infoView.openRange(ranged.block.rangeAyah)
        }
    }
}
