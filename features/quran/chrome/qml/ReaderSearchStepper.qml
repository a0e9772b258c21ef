import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Chrome

// The search-hit stepper: previous, "i / n", next, a divider and close, on the controller's
// search cursor; empty without one. The counter's box is as wide as the counter of the last
// hit, so the capsule keeps its width while stepping.
Item {
    id: stepper
    property var controller: null
    property bool pageIsDark: false
    property real s: 1
    property var palette: MushafPaletteScope.palette

    readonly property var cursor: controller ? controller.searchCursor : null
    readonly property var state: ReaderBarRules.stepper(cursor)
    readonly property var ink: ReaderChromeLayout.inkOf(palette, pageIsDark)
    readonly property real h: 24 * s
    readonly property real controlWidth: 24 * s + 6
    readonly property font counterFont: ReaderChromeLayout.font(11.5, 800)
    readonly property real counterWidth: state.visible ? ReaderBarRules.counterWidth(state.widestCounter, counterFont) : 0

    visible: state.visible
    implicitWidth: state.visible ? row.implicitWidth : 0
    implicitHeight: state.visible ? h : 0

    component StepperControl: Item {
        id: control
        property int glyph: 0
        property bool controlEnabled: true
        property string label: ""
        property var action: null
        width: stepper.controlWidth
        height: stepper.h
        // Off, it tells a screen reader so (and takes no pointer).
        enabled: controlEnabled
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: area.run()
        KitRipple { pressed: area.pressed && control.controlEnabled; radius: 8 }
        FaIcon {
            anchors.centerIn: parent
            glyph: control.glyph
            size: 11
            color: stepper.ink.text
            opacity: control.controlEnabled ? 1 : 0.38
        }
        MouseArea {
            id: area
            anchors.fill: parent
            cursorShape: control.controlEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            function run() {
                if (!control.controlEnabled || typeof control.action !== "function")
                    return
                ReaderChromeLayout.selectionClick()
                control.action()
            }
            onClicked: run()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: stepper.ink.fill
        border.width: 0.9
        border.color: stepper.ink.stroke
        antialiasing: true
    }
    Row {
        id: row
        height: stepper.h
        clip: true
        layoutDirection: Qt.RightToLeft
        StepperControl {
            objectName: "previous"
            glyph: Fa.chevronRight
            controlEnabled: stepper.state.canStepBack === true
            label: "النتيجة السابقة"
            action: () => stepper.controller.stepSearchCursor(-1)
        }
        Text {
            objectName: "counter"
            width: stepper.counterWidth
            height: stepper.h
            text: stepper.state.counter || ""
            textFormat: Text.PlainText
            font: stepper.counterFont
            color: stepper.ink.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            LayoutMirroring.enabled: false
            lineHeight: 1.0
            Accessible.name: stepper.state.accessibleName || ""
        }
        StepperControl {
            objectName: "next"
            glyph: Fa.chevronLeft
            controlEnabled: stepper.state.canStepForward === true
            label: "النتيجة التالية"
            action: () => stepper.controller.stepSearchCursor(1)
        }
        Item {
            width: 0.9
            height: stepper.h
            Rectangle {
                anchors.centerIn: parent
                width: 0.9
                height: 0.55 * stepper.h
                color: stepper.ink.stroke
            }
        }
        StepperControl {
            objectName: "close"
            glyph: Fa.xmark
            label: "إغلاق نتائج البحث"
            action: () => stepper.controller.dismissSearchCursor()
        }
    }
}
