import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Chrome

// One time of the day: the name at the right, then the countdown on the next prayer's row,
// then the time in tabular figures; the next prayer's row washed in the accent.
Rectangle {
    id: row
    property string name
    property string time
    property bool next: false
    property string countdown
    property string spokenLabel

    implicitHeight: 44
    height: implicitHeight
    radius: 20
    color: next ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12) : "transparent"
    Accessible.role: Accessible.StaticText
    Accessible.name: spokenLabel

    Row {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        layoutDirection: Qt.RightToLeft

        Text {
            width: line.width - (countdownText.visible ? countdownText.width : 0) - timeText.width
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: row.name
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(14, row.next ? 900 : 600)
            color: row.next ? AppColors.accent : AppColors.textPrimary
            elide: Text.ElideLeft
            Accessible.ignored: true
        }
        Text {
            id: countdownText
            visible: row.countdown !== ""
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 10
            text: "بعد " + row.countdown
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(12, 700)
            color: AppColors.accent
            Accessible.ignored: true
        }
        Text {
            id: timeText
            anchors.verticalCenter: parent.verticalCenter
            text: row.time
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(14, row.next ? 900 : 700)
            color: row.next ? AppColors.accent : AppColors.textSecondary
            Accessible.ignored: true
        }
    }
}
