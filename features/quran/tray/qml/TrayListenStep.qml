import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray

// A round step beside the play button: a tap steps an ayah, a long press seeks 10 s.
Item {
    id: step
    property int direction: 1
    property bool enabledStep: true
    property bool seekOnHold: false
    property TrayListeningState listen: null
    width: 50
    height: 58

    Accessible.role: Accessible.Button
    Accessible.name: direction < 0 ? "الآية السابقة" : "الآية التالية"
    Accessible.description: seekOnHold ? (direction < 0 ? "رجوع ١٠ ثوانٍ" : "تقديم ١٠ ثوانٍ") : ""
    Accessible.onPressAction: if (enabledStep) listen.tapStep(direction)

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40; height: 40; radius: 20
        color: AppColors.textPrimary
        opacity: area.pressed ? 0.1 : 0.05
    }
    TrayGlyphIcon {
        x: (parent.width - 16) / 2
        y: 12
        glyph: step.direction < 0 ? TrayGlyphs.SkipForward : TrayGlyphs.SkipBack
        color: AppColors.textPrimary
        opacity: step.enabledStep ? 1 : 0.35
        size: 16; width: 16; height: 16
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 43
        text: step.direction < 0 ? "السابقة" : "التالية"
        font.pixelSize: 10
        color: AppColors.textSecondary
        opacity: step.enabledStep ? 1 : 0.5
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: step.enabledStep
        pressAndHoldInterval: 500
        property bool held: false
        onPressed: held = false
        onPressAndHold: { held = true; step.listen.holdStep(step.direction) }
        onClicked: if (!held) step.listen.tapStep(step.direction)
    }
}
