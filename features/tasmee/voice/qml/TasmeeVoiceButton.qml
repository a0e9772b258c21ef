import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Tasmee

// Plays one clip of the user's own voice through the screen's TasmeeVoicePlayer, or stops it:
// compact, a 34 disc with the progress on its rim; else a pill with "صوتك", a thin progress
// bar and the clock (the elapsed time while this clip plays, else the clip's length).
Item {
    id: button
    property var player: null
    property string sittingId: ""
    property string clipKey: ""
    property real clipStart: 0
    property real clipLength: 0
    property color color: AppColors.accent
    property bool compact: true

    // Rebuilt whenever the player tells of a change.
    readonly property bool playing: !!player && player.currentKey === clipKey && clipKey !== ""
    readonly property bool preparing: playing && player.preparing
    readonly property real progress: playing ? player.progress : 0
    readonly property int clockMs: playing && player.lengthMs > 0 ? player.positionMs : Math.floor(clipLength * 1000 / 32000)
    readonly property string clock: {
        const seconds = Math.floor(clockMs / 1000)
        const padded = String(seconds % 60).padStart(2, "0")
        return Numerals.format(Math.floor(seconds / 60) + ":" + padded)
    }

    implicitWidth: compact ? 34 : pill.implicitWidth
    implicitHeight: compact ? 34 : 30

    Accessible.role: Accessible.Button
    Accessible.name: playing ? "إيقاف صوتك" : "استماع إلى صوتك"
    Accessible.onPressAction: button.activate()

    function activate() {
        if (button.player && button.clipLength > 0)
            button.player.toggle(button.sittingId, button.clipKey, button.clipStart, button.clipLength)
    }

    TasmeeRimPainter {
        objectName: "tasmeeVoiceDisc"
        visible: button.compact
        anchors.fill: parent
        color: button.color
        progress: button.progress
        BusyIndicator {
            anchors.centerIn: parent
            width: 13
            height: 13
            running: button.preparing
            visible: button.preparing
        }
        FaIcon {
            anchors.centerIn: parent
            visible: !button.preparing
            glyph: button.playing ? 0xF04D : 0xF04B
            size: 11
            color: button.color
        }
    }

    Rectangle {
        id: pill
        objectName: "tasmeeVoicePill"
        visible: !button.compact
        anchors.fill: parent
        implicitWidth: row.implicitWidth + 20
        radius: height / 2
        color: Qt.rgba(button.color.r, button.color.g, button.color.b, button.playing ? 0.16 : 0.08)
        border.width: 1
        border.color: Qt.rgba(button.color.r, button.color.g, button.color.b, 0.28)
        Row {
            id: row
            anchors.centerIn: parent
            layoutDirection: Qt.RightToLeft
            spacing: 6
            Item {
                width: 11
                height: 11
                anchors.verticalCenter: parent.verticalCenter
                BusyIndicator {
                    anchors.fill: parent
                    running: button.preparing
                    visible: button.preparing
                }
                FaIcon {
                    anchors.centerIn: parent
                    visible: !button.preparing
                    glyph: button.playing ? 0xF04D : 0xF04B
                    size: 10
                    color: button.color
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "صوتك"
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: button.color
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 2
                radius: 1
                color: Qt.rgba(button.color.r, button.color.g, button.color.b, 0.2)
                Rectangle {
                    width: parent.width * button.progress
                    height: parent.height
                    radius: 1
                    color: button.color
                }
            }
            Text {
                objectName: "tasmeeVoiceClock"
                anchors.verticalCenter: parent.verticalCenter
                text: button.clock
                font.family: AppTheme.current.font.family
                font.pixelSize: 11
                color: button.color
            }
        }
    }

    TapHandler {
        onTapped: button.activate()
    }
}
