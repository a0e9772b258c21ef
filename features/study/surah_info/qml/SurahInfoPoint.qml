import QtQuick
import Qirfa.Theme
import Qirfa.Study

// A starred point: a 6 × 6 accent square set down to the first line, then its runs in bold.
Item {
    id: block
    // The row of SurahInfoViewModel.rows and the SurahInfoView it belongs to.
    property var row: ({})
    property var infoView: null
    readonly property real gap: row.gap || 0
    readonly property real bodySize: infoView ? infoView.bodySize : 17
    readonly property real small: infoView ? infoView.small : 1

    objectName: "surahInfoPointRow"
    implicitHeight: gap + pointText.implicitHeight

    Rectangle {
        id: square
        anchors.left: parent.left
        y: block.gap + 0.62 * block.bodySize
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
        y: block.gap
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        text: block.infoView ? block.infoView.rich(block.row, block.bodySize, 700, 1) : ""
    }
}
