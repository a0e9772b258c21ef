import QtQuick
import Qirfa.Theme

// One topic of the topics card: a pill in the teal (not adjusted to the chrome), filled at
// 24 % while open, else 14 % in the dark theme and 8 % in the light; a border of the teal at
// 22 %; the name in bold teal. A topic without an id is inert.
Rectangle {
    id: chip
    property string label: ""
    property bool open: false
    property bool dark: false
    property color teal: "#1E8A7A"
    property real textScale: 1
    signal tapped()
    width: Math.min(name.implicitWidth + 24, parent ? parent.width : name.implicitWidth + 24)
    height: name.implicitHeight + 10
    radius: height / 2
    color: Qt.alpha(teal, open ? 0.24 : dark ? 0.14 : 0.08)
    border.width: 1
    border.color: Qt.alpha(teal, 0.22)
    Text {
        id: name
        anchors.centerIn: parent
        width: Math.min(implicitWidth, chip.width - 24)
        text: chip.label
        textFormat: Text.PlainText
        elide: Text.ElideLeft
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(12 * chip.textScale)
        font.bold: true
        color: chip.teal
    }
    TapHandler { enabled: chip.enabled; onTapped: chip.tapped() }
}
