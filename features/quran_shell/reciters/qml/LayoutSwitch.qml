import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.QuranShell
import "RecitersTabIcons.js" as Icons

// The four layouts as a segmented switch 164 × 34, always right to left: two columns, three
// columns, list, names. The thumb slides to a newly chosen segment over 260 ms with a small
// overshoot; choosing the segment already chosen does nothing (the state decides).
Rectangle {
    id: switcher
    property int current: 0
    // Called with the chosen layout's position.
    property var chooseAction: null
    readonly property var segments: [
        { glyph: Icons.glyph("grid"), label: "عمودان" },
        { glyph: Icons.glyph("gridSmall"), label: "ثلاثة أعمدة" },
        { glyph: Icons.glyph("list"), label: "قائمة" },
        { glyph: Icons.glyph("lines"), label: "قائمة بالأسماء" }
    ]

    objectName: "reciterLayoutSwitch"
    implicitWidth: 164
    implicitHeight: 34
    radius: height / 2
    color: Qt.alpha(ReciterPalette.text, ReciterPalette.dark ? 0.14 : 0.07)
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Rectangle {
        id: thumb
        width: 40
        height: 30
        y: 2
        // Segment 0 at the right edge.
        x: switcher.width - 2 - (switcher.current + 1) * 40
        radius: height / 2
        color: ReciterPalette.card
        border.width: 1
        border.color: Qt.alpha(ReciterPalette.outline, 0.6)
        Behavior on x { NumberAnimation { duration: 260; easing.type: Easing.OutBack; easing.overshoot: 1.2 } }
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.08)
        }
    }

    Repeater {
        model: switcher.segments
        delegate: Item {
            id: segment
            required property var modelData
            required property int index
            readonly property bool selected: index === switcher.current
            objectName: "reciterLayout" + index
            width: 40
            height: 34
            x: switcher.width - 2 - (index + 1) * 40
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.label
            Accessible.checked: selected
            Accessible.onPressAction: area.clicked(null)
            FaIcon {
                anchors.centerIn: parent
                glyph: segment.modelData.glyph
                size: 14
                color: segment.selected ? ReciterPalette.text : ReciterPalette.muted
            }
            MouseArea {
                id: area
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (typeof switcher.chooseAction === "function")
                        switcher.chooseAction(segment.index)
                }
            }
        }
    }
}
