import QtQuick
import Qirfa.Theme
import Qirfa.Numerals

// The history's figures: the streak, the ayahs recited and the time, side by side between
// thin dividers, each a large value over a small label.
Rectangle {
    id: strip
    // {streak, streakLabel, ayahs, time}
    property var stats: ({})
    implicitHeight: 78
    radius: 14
    color: AppColors.card
    border.width: 1
    border.color: Qt.alpha(AppColors.border, 0.6)

    Row {
        anchors.fill: parent
        anchors.margins: 8
        Repeater {
            model: [
                { name: "tasmeeStatStreak", value: String(strip.stats.streak || 0), label: strip.stats.streakLabel || "" },
                { name: "tasmeeStatAyahs", value: String(strip.stats.ayahs || 0), label: "آية سُمِّعت" },
                { name: "tasmeeStatTime", value: strip.stats.time || "", label: "مدة التسميع" },
            ]
            delegate: Item {
                required property var modelData
                required property int index
                width: (strip.width - 16) / 3
                height: strip.height - 16
                Rectangle {
                    visible: index > 0
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: parent.height * 0.6
                    color: Qt.alpha(AppColors.border, 0.8)
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Text {
                        objectName: modelData.name
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Numerals.format(modelData.value)
                        textFormat: Text.PlainText
                        color: AppColors.textPrimary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 22
                        font.weight: Font.Bold
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: AppColors.textSecondary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 11
                    }
                }
            }
        }
    }
}
