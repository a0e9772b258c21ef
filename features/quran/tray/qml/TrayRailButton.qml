import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray

// One round rail button: filled (the gold disc) or a clear circle with an ink splash; the
// glyph, or a 20 px spinner while busy. One accessible button, disabled while busy.
Item {
    id: button
    property int glyph: TrayGlyphs.Play
    property real glyphSize: 23
    property string label: ""
    property string style: "neutral"   // "filled", "accent" or "neutral"
    property bool busy: false
    property real diameter: 48
    property var onTap: null
    readonly property color ink: style === "filled" ? AppColors.onAccentFill
                               : style === "accent" ? AppColors.accent : AppColors.textPrimary
    readonly property var tapAction: busy ? null : onTap
    readonly property alias disc: goldDisc
    implicitWidth: diameter
    implicitHeight: diameter

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.ignored: false
    Accessible.onPressAction: if (typeof tapAction === "function") tapAction()

    TrayGoldDisc {
        id: goldDisc
        visible: button.style === "filled"
        size: button.diameter
        onTap: button.style === "filled" ? button.tapAction : null
    }
    Rectangle {
        visible: button.style !== "filled"
        anchors.fill: parent
        radius: width / 2
        color: button.ink
        opacity: clearArea.pressed ? 0.12 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    MouseArea {
        id: clearArea
        visible: button.style !== "filled"
        anchors.fill: parent
        enabled: typeof button.tapAction === "function"
        onClicked: button.tapAction()
    }
    TrayGlyphIcon {
        visible: !button.busy
        anchors.centerIn: parent
        glyph: button.glyph
        color: button.ink
        size: button.glyphSize
        width: size
        height: size
    }
    BusyIndicator {
        visible: button.busy
        running: visible
        anchors.centerIn: parent
        width: 20
        height: 20
        palette.dark: button.ink
    }
}
