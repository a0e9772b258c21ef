import QtQuick
import Qirfa.Theme

// The gold disc: a circle of the accent fill lightened toward white at its top, with a soft
// glow under it; pressed it shrinks to 0.92 and springs back when released.
Item {
    id: disc
    property real size: 48
    // A function, or null: no tap and no press feedback.
    property var onTap: null
    default property alias content: holder.data
    readonly property bool pressed: area.pressed && typeof onTap === "function"
    readonly property alias mouse: area
    width: size
    height: size

    Rectangle {
        anchors.fill: face
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: width / 2
        color: Qt.rgba(AppColors.accentFill.r, AppColors.accentFill.g, AppColors.accentFill.b, 0.35)
        opacity: 0.6
        scale: face.scale
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.tint(AppColors.accentFill, Qt.rgba(1, 1, 1, 0.1)) }
            GradientStop { position: 1; color: AppColors.accentFill }
        }
        scale: disc.pressed ? 0.92 : 1
        Behavior on scale {
            NumberAnimation {
                duration: disc.pressed ? 90 : 260
                easing.type: disc.pressed ? Easing.OutQuad : Easing.OutBack
            }
        }
        Item {
            id: holder
            anchors { fill: parent; leftMargin: 2 }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: typeof disc.onTap === "function"
        onClicked: disc.onTap()
    }
}
