import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A pill-shaped text action: plain (10 by 8 padding, no fill) or outlined (12 by 6, an
// accent wash and rim).
Rectangle {
    id: action
    property string label
    property string family
    property bool outlined: false
    signal tapped()

    implicitWidth: text.implicitWidth + (outlined ? 24 : 20)
    implicitHeight: text.implicitHeight + (outlined ? 12 : 16)
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: outlined ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.1) : "transparent"
    border.width: outlined ? 1 : 0
    border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.45)

    Text {
        id: text
        anchors.centerIn: parent
        text: action.label
        textFormat: Text.PlainText
        font.family: action.family
        font.pixelSize: 13
        font.weight: 700
        color: AppColors.textPrimary
    }
    KitRipple { radius: action.radius; pressed: area.pressed }
    MouseArea { id: area; anchors.fill: parent; onClicked: action.tapped() }
}
