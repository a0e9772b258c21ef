import QtQuick
import Qirfa.Theme
import Qirfa.Study

// An item: its number or ordinal in a label chip (else a dot), then its runs and, for a
// ranged item, the range chip inline after the text.
Item {
    id: block
    // The row of SurahInfoViewModel.rows and the SurahInfoView it belongs to.
    property var row: ({})
    property var infoView: null
    readonly property real gap: row.gap || 0
    readonly property real bodySize: infoView ? infoView.bodySize : 17
    readonly property real small: infoView ? infoView.small : 1

    readonly property bool labelled: (row.label || "") !== ""

    objectName: "surahInfoItemRow"
    implicitHeight: gap + Math.max(body.height, marker.y - gap + marker.height)

    Item {
        id: marker
        anchors.left: parent.left
        y: block.gap + (block.labelled ? 0.28 * block.bodySize : 0.7 * block.bodySize)
        width: block.labelled ? labelChip.width : 13
        height: block.labelled ? labelChip.height : 5
        Rectangle {
            id: labelChip
            objectName: "surahInfoItemLabel"
            visible: block.labelled
            anchors.left: parent.left
            width: Math.max(22 * block.small, labelText.implicitWidth + 10)
            height: 20 * block.small
            radius: 6
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12)
            Text {
                id: labelText
                anchors.centerIn: parent
                text: block.row.label || ""
                textFormat: Text.PlainText
                color: AppColors.accent
                font.family: AppTheme.current.font.family
                font.pixelSize: Math.round(10.5 * block.small)
                font.weight: Font.Black
            }
        }
        Rectangle {
            visible: !block.labelled
            anchors.left: parent.left
            anchors.leftMargin: 4
            width: 5
            height: 5
            radius: 2.5
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.7)
        }
    }
    // A ranged item's chip is a picture inline in the text and a link to its first ayah.
    Text {
        id: body
        objectName: "surahInfoItem"
        anchors.left: marker.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        y: block.gap
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        text: block.infoView ? block.infoView.rich(block.row, block.bodySize, 400, 0.9) : ""
        onLinkActivated: (link) => {
            const ayah = block.infoView ? block.infoView.viewModel.linkAyah(link) : 0
            if (ayah > 0)
                block.infoView.openRange(ayah)
        }
        HoverHandler { cursorShape: body.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }
}
