import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The sheet's "أرسل" with its paper plane; takes taps only when enabled.
Item {
    id: button
    property bool active: false
    property var action: null

    implicitHeight: 50
    // Announces the enabled state as well.
    enabled: active

    Accessible.role: Accessible.Button
    Accessible.name: "أرسل"
    Accessible.onPressAction: if (button.active && button.action) button.action()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: button.active ? AppColors.accentFill : AppColors.chrome.inkWash(0.08)
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "أرسل"
            font.pixelSize: Math.round(15.5)
            font.weight: 800
            color: button.active ? AppColors.onAccentFill : AppColors.textMuted
        }
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF1D8
            size: 14
            color: button.active ? AppColors.onAccentFill : AppColors.textMuted
            // The plane flies toward the reading direction.
            transform: Scale { xScale: -1; origin.x: 7 }
        }
    }
    TapHandler {
        // The press is the button's alone: the word card under the sheet has its own report
        // link there, which would open the sheet again.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: if (button.action) button.action()
    }
}
