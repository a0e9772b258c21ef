import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "ReciterIcons.js" as Icons

// A surah row's one control (the rule is SurahStateCell.control): a ring while fetching, else
// an icon in a 32-wide circle of its colour at 14 % (dark) or 10 % (light), in a 36-wide tap
// target labelled with the row's text.
Item {
    id: control
    property var cell: null
    property var actions: ({})
    readonly property var spec: cell ? cell.control : ({})
    readonly property color tone: spec.tone === "red" ? ReciterPalette.red
        : spec.tone === "green" ? ReciterPalette.green
        : spec.tone === "muted" ? ReciterPalette.muted
        : AppColors.accent

    implicitWidth: 36
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: spec.label || ""
    Accessible.onPressAction: control.run()

    function run() {
        const act = control.actions[spec.action]
        if (typeof act === "function")
            act()
    }

    ReciterProgressRing {
        visible: control.spec.icon === "ring"
        anchors.centerIn: parent
        value: control.cell ? control.cell.progress : 0
        indeterminate: control.cell ? control.cell.indeterminate : false
    }
    Rectangle {
        visible: control.spec.icon !== "ring"
        anchors.centerIn: parent
        width: 32
        height: 32
        radius: 16
        color: Qt.alpha(control.tone, ReciterPalette.dark ? 0.14 : 0.10)
        FaIcon {
            anchors.centerIn: parent
            glyph: Icons.glyph(control.spec.icon || "cloudDownload")
            regular: control.spec.icon === "clock"
            size: 15
            color: control.tone
        }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        onClicked: control.run()
    }
    ToolTipText {
        shown: tap.containsMouse
        text: control.spec.tooltip || ""
    }
}
