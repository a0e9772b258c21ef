import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One prayer of today: its glyph, its name and its time; the next prayer's cell in the accent.
Rectangle {
    id: box

    property var cell: ({})
    readonly property bool next: !!cell.next

    objectName: "prayer-cell-" + (cell.key || "")
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: next ? AppColors.chrome.accentWash(0.14) : AppColors.chrome.inkWash(0.035)
    border.width: 1
    border.color: next ? AppColors.chrome.accentWash(0.45) : "transparent"
    Behavior on color { ColorAnimation { duration: 300 } }
    Behavior on border.color { ColorAnimation { duration: 300 } }

    Column {
        id: column
        x: 6
        y: 10
        width: box.width - 12
        FaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: box.cell.glyph || 0
            regular: !!box.cell.regular
            size: 14
            color: box.next ? AppColors.accent : AppColors.textSecondary
        }
        Item { width: 1; height: 5 }
        Text {
            objectName: "label"
            width: parent.width
            text: box.cell.label || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: box.next ? AppColors.accent : AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 600
            lineHeight: 1.25
        }
        Item { width: 1; height: 2 }
        Text {
            objectName: "time"
            width: parent.width
            text: box.cell.time || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: box.next ? AppColors.accent : AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: 700
            lineHeight: 1.3
        }
    }
}
