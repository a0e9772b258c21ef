import QtQuick
import Qirfa.Theme

// The week's total, active days, best day and streak, in four cells right to left.
Rectangle {
    id: row
    property int total: 0
    property int activeDays: 0
    property int best: 0
    property int streak: 0
    property string streakText: "0"
    property color green
    property color orange

    height: 74
    radius: 16
    color: AppColors.card

    Row {
        anchors.fill: parent
        Repeater {
            model: [
                { value: String(row.total), label: "صفحات", tone: row.green },
                { value: String(row.activeDays), label: "أيام نشطة", tone: row.green },
                { value: String(row.best), label: "أفضل يوم", tone: row.green },
                { value: row.streakText, label: "تتابع", tone: row.streak < 1 ? AppColors.textSecondary : row.orange },
            ]
            delegate: Item {
                required property var modelData
                required property int index
                width: row.width / 4
                height: row.height
                Rectangle {
                    visible: index > 0
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: parent.height - 28
                    color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.18)
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.value
                        font.pixelSize: 20
                        font.weight: Font.ExtraBold
                        color: modelData.tone
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.label
                        font.pixelSize: 11
                        color: AppColors.textSecondary
                    }
                }
            }
        }
    }
}
