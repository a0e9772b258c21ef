import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals

// Stand-in for the reader bars' auto-scroll row: a play/stop toggle with its label and a
// stepper over the speed level (shown 1..13).
Rectangle {
    id: row

    property bool dark: false
    property bool running: false
    property int level: 0
    signal toggleRequested()
    signal slowerRequested()
    signal fasterRequested()

    height: 44
    radius: 10
    color: AppColors.chrome.inkWash(0.05)
    Accessible.role: Accessible.Button
    Accessible.name: running ? "إيقاف التمرير التلقائي" : "تشغيل التمرير التلقائي"
    Accessible.onPressAction: toggleRequested()

    MouseArea {
        id: toggleArea
        objectName: "autoScrollToggle"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: stepper.right
        cursorShape: Qt.PointingHandCursor
        onClicked: row.toggleRequested()
        FaIcon {
            id: playIcon
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            glyph: row.running ? 0xF04D : 0xF04B
            size: 14
            color: AppColors.accent
        }
        Text {
            objectName: "autoScrollLabel"
            anchors.right: playIcon.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: row.running ? "جاري التمرير" : "تمرير تلقائي"
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: 600
        }
    }
    Row {
        id: stepper
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        StepButton {
            objectName: "autoScrollFaster"
            glyph: 0x2B
            name: "تسريع التمرير"
            enabled: row.level < 12
            onClicked: row.fasterRequested()
        }
        Text {
            objectName: "autoScrollLevel"
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            horizontalAlignment: Text.AlignHCenter
            text: Numerals.format(row.level + 1)
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 700
        }
        StepButton {
            objectName: "autoScrollSlower"
            glyph: 0xF068
            name: "إبطاء التمرير"
            enabled: row.level > 0
            onClicked: row.slowerRequested()
        }
    }

    component StepButton: Rectangle {
        id: button
        property int glyph: 0
        property string name: ""
        signal clicked()
        width: 26
        height: 26
        radius: 13
        color: AppColors.chrome.inkWash(0.08)
        opacity: enabled ? 1 : 0.4
        Accessible.role: Accessible.Button
        Accessible.name: name
        FaIcon { anchors.centerIn: parent; glyph: button.glyph; size: 11; color: AppColors.textPrimary }
        MouseArea {
            anchors.fill: parent
            enabled: button.enabled
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
