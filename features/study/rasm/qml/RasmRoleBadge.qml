import QtQuick
import Qirfa.Theme
import Qirfa.Study

// The entry's role as a pill: "مثال", "مستثنى" (always brick red), or the given label; nothing
// without a text.
Rectangle {
    id: root
    property string role: ""
    property color color_: "black"
    property string label: ""
    readonly property string text: RasmInkRules.badgeText(role, label)
    readonly property color ink: role === "RasmRole.exception" ? AppColors.chrome.tint("#b0614a") : color_
    objectName: "rasmRoleBadge"
    visible: text.length > 0
    implicitWidth: visible ? caption.implicitWidth + 16 : 0
    implicitHeight: visible ? caption.implicitHeight + 5 : 0
    radius: height / 2
    color: Qt.rgba(ink.r, ink.g, ink.b, 0.12)
    border.color: Qt.rgba(ink.r, ink.g, ink.b, 0.35)
    border.width: 0.6
    Text {
        id: caption
        x: 8
        y: 2
        text: root.text
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(10.5)
        font.weight: 800
        color: root.ink
    }
}
