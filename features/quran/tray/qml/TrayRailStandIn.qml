import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Kit
import Qirfa.Quran.Shared

// The rail until the quick rail exists: a glass bar of glyph buttons, one per action the
// host gave. Joined on top of the cards it keeps its top corners round and its foot square.
Item {
    id: rail
    required property TrayCardKit kit
    property var actions: []
    property bool joined: false
    readonly property real radius: joined ? kit.overlay.sheetRadius : height / 2

    AyahTrayShadow {
        anchors.fill: face
        radius: rail.radius
        glow: rail.kit.accent
        dark: rail.kit.dark
    }
    Item {
        id: face
        anchors.fill: parent
        clip: true
        GlassSurface {
            anchors { fill: parent; bottomMargin: rail.joined ? -rail.radius : 0 }
            radius: rail.radius
            superellipse: true
            tint: rail.kit.card
        }
    }
    Row {
        anchors.centerIn: parent
        layoutDirection: Qt.RightToLeft
        LayoutMirroring.enabled: false
        spacing: Math.max(2, Math.min(18, (rail.width - 24 - rail.actions.length * 40) / Math.max(1, rail.actions.length - 1)))
        Repeater {
            model: rail.actions
            Item {
                required property var modelData
                width: 40
                height: 40
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.onPressAction: modelData.run()
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: rail.kit.accent
                    opacity: press.pressed ? 0.14 : 0
                }
                TrayGlyphIcon {
                    anchors.centerIn: parent
                    glyph: modelData.glyph
                    color: rail.kit.text
                    size: modelData.glyph === TrayGlyphs.Play ? 21 : 22
                    width: 24; height: 24
                }
                MouseArea { id: press; anchors.fill: parent; onClicked: modelData.run() }
            }
        }
    }
}
