import QtQuick
import Qirfa.Quran.Tray

// A page of printed lines with the tray's stand-in card in the sheet switch. `selectLow()`
// docks the card under a low ayah (the page shifts so the ayah stays above it),
// `selectHigh()` floats it beside a high one, `close()` removes it.
Item {
    id: gallery
    property bool dark: false
    readonly property alias model: plan
    readonly property alias sheet: sheetSwitch
    property real pageShift: 0

    function selectLow() { plan.select(11, 12, 12); open() }
    function selectHigh() { plan.select(1, 2, 1); open() }
    function open() {
        pageShift = plan.shift
        sheetSwitch.sheetSwitch.setExitDocked(plan.docked)
        sheetSwitch.shown = true
    }
    function close() {
        sheetSwitch.sheetSwitch.setExitDocked(plan.docked)
        sheetSwitch.shown = false
        pageShift = 0
    }

    AyahTrayGallery { id: plan; area: Qt.size(gallery.width, gallery.height) }
    Behavior on pageShift { NumberAnimation { duration: 360; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.fill: parent
        color: gallery.dark ? "#16181b" : "#f6efe0"
    }
    Item {
        anchors.fill: parent
        transform: Translate { y: -gallery.pageShift }
        Repeater {
            model: plan.lines
            Rectangle {
                x: modelData.x; y: modelData.y; width: modelData.width; height: modelData.height
                radius: 6
                readonly property bool selected: index >= plan.firstLine && index <= plan.lastLine && sheetSwitch.shown
                color: selected ? (gallery.dark ? "#3c5a46" : "#cfe3c9") : (gallery.dark ? "#2b2e33" : "#e6dcc6")
                Text {
                    anchors.centerIn: parent
                    text: "سطر " + (index + 1)
                    font.pixelSize: 14
                    color: gallery.dark ? "#8f8a80" : "#7a705c"
                }
            }
        }
    }
    AyahTraySheetSwitchView {
        id: sheetSwitch
        anchors.fill: parent
        trayHeight: gallery.height - plan.rail.y
        TrayStandInCard {
            anchors.fill: parent
            rail: plan.rail
            detail: plan.detail
            docked: plan.docked
            dark: gallery.dark
            entrance: sheetSwitch.heldValue
        }
    }
}
