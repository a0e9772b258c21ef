import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// A round transport button 42 high (48 wide as the primary button, 34 compact, else 38).
// A press runs `pressAction` only when enabled; with `holdAction` a long press runs it and
// `holdLabel` is its spoken hint. An inert button (`inert`) is hidden from accessibility.
Item {
    id: button
    property int glyph: 0
    property string label: ""
    property bool enabled_: true
    property var pressAction: null
    property bool accent: false
    property bool primary: false
    property bool busy: false
    property bool compact: false
    property var holdAction: null
    property string holdLabel: ""
    property bool inert: false

    readonly property bool live: enabled_ && !inert
    readonly property color faceColor: !live ? Qt.alpha(AppColors.textSecondary, 0.38)
        : accent ? (primary ? AppColors.onAccentFill : AppColors.accent)
        : Qt.alpha(AppColors.textSecondary, 0.92)

    implicitWidth: primary ? 48 : (compact ? 34 : 38)
    implicitHeight: 42

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: holdAction && live ? holdLabel : ""
    Accessible.ignored: inert
    Accessible.onPressAction: if (live && pressAction) pressAction()

    Rectangle {
        anchors.centerIn: parent
        width: button.primary ? 42 : Math.min(button.width, 36)
        height: width
        radius: width / 2
        color: button.primary ? (button.live ? AppColors.accentFill : Qt.alpha(AppColors.accentFill, 0.22))
                              : (area.containsMouse && button.live ? AppColors.chrome.inkWash(0.06) : "transparent")
        KitRipple { radius: parent.radius; pressed: area.pressed && button.live }
    }
    MiniPlayerControlIcon {
        anchors.centerIn: parent
        glyph: button.glyph
        color: button.faceColor
        busy: button.busy
        primary: button.primary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: !button.inert
        hoverEnabled: true
        cursorShape: button.live ? Qt.PointingHandCursor : Qt.ArrowCursor
        pressAndHoldInterval: 500
        property bool held: false
        onPressed: held = false
        onPressAndHold: {
            if (button.live && typeof button.holdAction === "function") {
                held = true
                button.holdAction()
            }
        }
        onClicked: {
            if (!held && button.live && typeof button.pressAction === "function")
                button.pressAction()
        }
    }
    ToolTip.visible: area.containsMouse && label !== "" && !inert
    ToolTip.text: label
    ToolTip.delay: 600
}
