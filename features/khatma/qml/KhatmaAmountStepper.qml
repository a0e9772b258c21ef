import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A rounded box: minus at the start side, the caption over the value in the middle, plus at
// the end. A button without its action is drawn at 35 % and does nothing; a long-press action,
// when given, runs on a long press and is offered to assistive technologies with its hint.
Rectangle {
    id: stepper
    property string value
    property string caption
    property var minusAction: null
    property var plusAction: null
    property var longMinusAction: null
    property var longPlusAction: null
    property string minusLabel
    property string plusLabel
    property string longMinusHint
    property string longPlusHint
    property color borderColor: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.46)
    readonly property alias minusButton: minus
    readonly property alias plusButton: plus
    implicitHeight: 72
    radius: 20
    color: AppColors.surface
    border.width: 1
    border.color: borderColor

    component StepButton: Rectangle {
        id: button
        property int glyph
        property var action: null
        property var longAction: null
        property string spoken
        property string hint
        readonly property bool active: typeof action === "function"
        width: 40
        height: 40
        radius: 10
        color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0, 0, 0, 0.07)
        opacity: active ? (area.pressed ? 0.6 : 1) : 0.35
        Accessible.role: Accessible.Button
        Accessible.name: spoken
        Accessible.description: typeof longAction === "function" ? hint : ""
        Accessible.onPressAction: if (active) action()
        FaIcon {
            anchors.centerIn: parent
            glyph: button.glyph
            size: 13
            color: AppColors.textPrimary
        }
        MouseArea {
            id: area
            anchors.fill: parent
            enabled: button.active || typeof button.longAction === "function"
            pressAndHoldInterval: 500
            property bool held: false
            onPressed: held = false
            onPressAndHold: {
                if (typeof button.longAction === "function") {
                    held = true
                    button.longAction()
                }
            }
            onClicked: if (!held && button.active) button.action()
        }
    }

    StepButton {
        id: minus
        objectName: "minusButton"
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF068
        action: stepper.minusAction
        longAction: stepper.longMinusAction
        spoken: stepper.minusLabel
        hint: stepper.longMinusHint
    }
    Column {
        anchors.centerIn: parent
        spacing: 2
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: stepper.caption
            font.pixelSize: 12
            color: AppColors.textSecondary
        }
        Text {
            objectName: "stepperValue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: stepper.value
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            color: AppColors.textPrimary
        }
    }
    StepButton {
        id: plus
        objectName: "plusButton"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0x2B
        action: stepper.plusAction
        longAction: stepper.longPlusAction
        spoken: stepper.plusLabel
        hint: stepper.longPlusHint
    }
}
