import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The contact row's trailing control: a chevron while the support service has no controller
// or no unread answer, else a pill with the unread count.
Item {
    id: badge

    property int unread: -1
    property string unreadText: ""
    readonly property bool pill: unread > 0

    objectName: pill ? "support-pill" : "support-chevron"
    implicitWidth: pill ? pillBox.width : chevron.width
    implicitHeight: pill ? pillBox.height : chevron.height

    Chevron {
        id: chevron
        anchors.centerIn: parent
        visible: !badge.pill
    }
    Rectangle {
        id: pillBox
        anchors.centerIn: parent
        visible: badge.pill
        width: count.implicitWidth + 16
        height: count.implicitHeight + 6
        radius: 10
        color: AppColors.accent
        Text {
            id: count
            anchors.centerIn: parent
            text: badge.unreadText
            textFormat: Text.PlainText
            color: AppColors.onAccent
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            font.weight: 800
        }
    }
}
