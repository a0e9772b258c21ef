import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A sheet's tiles: title (and subtitle); choosing one closes the sheet with its value.
Rectangle {
    id: sheet
    // [{value, title, subtitle, destructive}]
    property var entries: []
    color: AppColors.background
    implicitHeight: column.implicitHeight + 24
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6
        Repeater {
            model: sheet.entries
            delegate: Rectangle {
                required property var modelData
                objectName: "sheetTile-" + modelData.value
                width: column.width
                height: tileText.implicitHeight + 24
                radius: 14
                color: tileArea.pressed ? AppColors.chrome.inkWash(0.07) : AppColors.surface
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                Column {
                    id: tileText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: modelData.title
                        font.pixelSize: 15
                        font.bold: true
                        color: modelData.destructive ? "#EF5350" : AppColors.textPrimary
                    }
                    Text {
                        width: parent.width
                        visible: (modelData.subtitle || "").length > 0
                        text: modelData.subtitle || ""
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        color: AppColors.textSecondary
                    }
                }
                MouseArea {
                    id: tileArea
                    anchors.fill: parent
                    onClicked: Kit.close(sheet, modelData.value)
                }
            }
        }
    }
}
