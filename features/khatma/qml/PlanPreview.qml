import QtQuick
import Qirfa.Theme

// The plan's preview card: the ward count and size, the finishing day, the first three wards
// and "…"; a plan past 1000 wards shows only the red too-long text.
Rectangle {
    id: card
    property var preview: ({})
    property color accent: AppColors.accent
    readonly property bool tooLong: preview.tooLong === true
    implicitHeight: column.implicitHeight + 28
    radius: 20
    color: AppColors.surface
    border.width: 1
    border.color: tooLong ? "#E57373" : Qt.rgba(accent.r, accent.g, accent.b, 0.5)
    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 6
        Text {
            objectName: "tooLongText"
            visible: card.tooLong
            width: parent.width
            text: card.preview.tooLongText || ""
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: "#EF5350"
        }
        Text {
            objectName: "previewHeading"
            visible: !card.tooLong
            width: parent.width
            text: card.preview.heading || ""
            wrapMode: Text.Wrap
            font.pixelSize: 15
            font.bold: true
            color: AppColors.textPrimary
        }
        Text {
            objectName: "finishText"
            visible: !card.tooLong
            width: parent.width
            text: card.preview.finishText || ""
            font.pixelSize: 12
            color: AppColors.textSecondary
        }
        Repeater {
            model: card.tooLong ? [] : (card.preview.wardLines || [])
            delegate: Text {
                required property string modelData
                width: column.width
                text: modelData
                elide: Text.ElideRight
                font.pixelSize: 13
                color: AppColors.textPrimary
            }
        }
        Text {
            width: parent.width
            visible: !card.tooLong && card.preview.more === true
            text: "…"
            font.pixelSize: 13
            color: AppColors.textSecondary
        }
    }
}
