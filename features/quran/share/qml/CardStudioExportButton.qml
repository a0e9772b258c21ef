import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One export button: the primary one on the accent, the secondary on the surface with a frame.
// While an export runs both are disabled; the running one keeps its colours and shows a ring
// in place of its glyph, the other turns muted.
Rectangle {
    id: button
    property string label: ""
    property int glyph: 0
    property bool regularGlyph: false
    property bool primary: false
    property bool running: false
    property bool busy: false // some export runs
    property var theme: null
    signal activated()

    readonly property color tone: busy && !running ? (theme ? theme.mutedText : AppColors.textMuted)
                                                   : primary ? (theme ? theme.onAccent : "white")
                                                             : (theme ? theme.text : AppColors.textPrimary)
    height: 48
    radius: 14
    color: primary ? (theme ? theme.accent : AppColors.accent) : (theme ? theme.surface : AppColors.card)
    border.width: primary ? 0 : 1
    border.color: theme ? theme.border : AppColors.border
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (!busy) button.activated()

    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, button.width - 16)
        spacing: 8
        Item {
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            FaIcon {
                anchors.fill: parent
                visible: !button.running
                glyph: button.glyph
                regular: button.regularGlyph
                size: 16
                color: button.tone
            }
            CardStudioRing {
                anchors.centerIn: parent
                visible: button.running
                colour: button.tone
            }
        }
        Text {
            id: text
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.width - 42)
            text: button.label
            elide: Text.ElideRight
            maximumLineCount: 1
            font: button.theme ? button.theme.bodyStyle.font : Qt.font({})
            color: button.tone
        }
    }
    TapHandler {
        enabled: !button.busy
        onTapped: button.activated()
    }
}
