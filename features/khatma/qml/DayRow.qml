import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One ward of the day schedule: its date ("التالي" or "فائت" under it), the done or ward glyph,
// the range and pages, the number badge; the current ward's row is tinted.
Rectangle {
    id: row
    property var info: ({})
    property color accent: AppColors.accent
    property var tapAction: null
    readonly property color labelColor: info.done ? AppColors.textSecondary : AppColors.textPrimary
    implicitHeight: Math.max(56, content.implicitHeight + 16)
    color: info.current ? Qt.rgba(accent.r, accent.g, accent.b, AppColors.isDark ? 0.10 : 0.04) : "transparent"
    opacity: area.pressed ? 0.7 : 1
    Accessible.role: Accessible.Button
    Accessible.name: (info.label || "") + " " + (info.dateText || "")
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (typeof row.tapAction === "function") row.tapAction()
    }
    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Column {
            width: 96
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                // The day's name over its date, on every row alike.
                text: (row.info.dateText || "").replace(" ", "\n")
                font.pixelSize: 11
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: AppColors.textSecondary
            }
            Text {
                objectName: "rowFlag"
                width: parent.width
                visible: text.length > 0
                text: row.info.current ? "التالي" : (row.info.late ? "فائت" : "")
                font.pixelSize: 11
                font.bold: true
                color: row.info.current ? row.accent : "#E57373"
            }
        }
        Item {
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            FaIcon { anchors.centerIn: parent; visible: row.info.done === true; glyph: 0xF058; size: 16; color: row.accent }
            IslamiconView { anchors.centerIn: parent; visible: row.info.done !== true; icon: "wird"; size: 16; color: AppColors.accent }
        }
        Column {
            width: parent.width - 96 - 18 - 32 - 30
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: row.info.label || ""
                font.pixelSize: 13
                font.bold: true
                elide: Text.ElideRight
                color: row.labelColor
            }
            Text {
                width: parent.width
                visible: text.length > 0
                text: row.info.pages || ""
                font.pixelSize: 11
                color: AppColors.textSecondary
            }
        }
        Rectangle {
            width: 32
            height: 32
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            color: row.info.current ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.12) : "transparent"
            Text {
                anchors.centerIn: parent
                text: row.info.number || ""
                font.pixelSize: 13
                font.bold: true
                color: row.info.current ? row.accent : row.labelColor
            }
        }
    }
}
