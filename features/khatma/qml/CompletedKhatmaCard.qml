import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A finished plan: the check, its title and when it was finished.
Rectangle {
    id: root
    property var plan: ({})
    property var tapAction: null
    property color accent: AppColors.accent
    implicitHeight: 58
    radius: 14
    color: AppColors.card
    border.width: 1
    border.color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.06)
    opacity: area.pressed ? 0.7 : 1
    Accessible.role: Accessible.Button
    Accessible.name: plan.title || ""
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (typeof root.tapAction === "function") root.tapAction()
    }
    Row {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10
        FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: 0xF058; regular: true; size: 14; color: root.accent }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 14 - 12 - 20
            Text { width: parent.width; text: root.plan.title || ""; font.pixelSize: 14; font.bold: true; color: AppColors.textPrimary }
            Text {
                width: parent.width
                visible: text.length > 0
                text: root.plan.completedText || ""
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
        }
        FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: 0xF053; size: 12; color: AppColors.textSecondary }
    }
}
