import QtQuick
import QtQuick.Shapes
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Chrome

// A round action of the range bar: 40 across, the accent when primary, else the card colour;
// busy, a spinner instead of the icon. Without an action, or while disabled, it does nothing.
Item {
    id: button
    property int glyph: 0
    property bool regular: false
    property string label: ""
    property bool primary: false
    property bool busy: false
    property var action: null
    readonly property bool active: enabled && typeof action === "function"

    implicitWidth: 40
    implicitHeight: 40
    // Dimmed while it can do nothing, unless it is busy (its spinner says why).
    opacity: active || busy ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.press()

    function press() {
        if (!button.active)
            return
        ReaderChromeLayout.selectionClick()
        button.action()
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.primary ? AppColors.accent : AppColors.card
        clip: true
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.primary ? AppColors.onAccent : AppColors.textPrimary
            opacity: area.pressed && button.active ? 0.14 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }
    FaIcon {
        anchors.centerIn: parent
        visible: !button.busy
        glyph: button.glyph
        regular: button.regular
        size: 15
        color: button.primary ? AppColors.onAccent : AppColors.textPrimary
    }
    // The spinner: a quarter arc of stroke 2 turning, inset by 11.
    Shape {
        objectName: "spinner"
        anchors.fill: parent
        anchors.margins: 11
        visible: button.busy
        RotationAnimator on rotation {
            running: button.busy
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
        ShapePath {
            strokeWidth: 2
            strokeColor: button.primary ? AppColors.onAccent : AppColors.textPrimary
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 9
                centerY: 9
                radiusX: 8
                radiusY: 8
                startAngle: -90
                sweepAngle: 270
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.press()
    }
}
