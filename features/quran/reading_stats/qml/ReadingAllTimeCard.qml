import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The all-time figures: total pages, weeks, current streak and best day.
Rectangle {
    id: card
    property int totalPages: 0
    property int weeks: 0
    property string streakText: "0"
    property int bestDay: 0
    property color green

    implicitHeight: column.height + 28
    radius: 16
    color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.04)
    border.width: 1
    border.color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.06)

    Column {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10
        Text {
            text: "إجمالي القراءة"
            font.pixelSize: 9
            font.weight: Font.Bold
            font.letterSpacing: 0.4
            color: AppColors.textSecondary
        }
        Row {
            width: parent.width
            Repeater {
                model: [
                    { glyph: 0xF518, value: String(card.totalPages), label: "إجمالي الصفحات" },
                    { glyph: 0xF784, value: String(card.weeks), label: "أسبوع" },
                    { glyph: 0xF06D, value: card.streakText, label: "السلسلة الحالية" },
                    { glyph: 0xF091, value: String(card.bestDay), label: "أفضل يوم" },
                ]
                delegate: Item {
                    required property var modelData
                    required property int index
                    width: parent.width / 4
                    height: 48
                    Rectangle {
                        visible: index > 0
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: parent.height - 10
                        color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.18)
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 3
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 5
                            FaIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                glyph: modelData.glyph
                                size: 13
                                color: Qt.rgba(card.green.r, card.green.g, card.green.b, 0.7)
                            }
                            Text {
                                text: modelData.value
                                font.pixelSize: 16
                                font.weight: Font.ExtraBold
                                color: card.green
                            }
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
}
