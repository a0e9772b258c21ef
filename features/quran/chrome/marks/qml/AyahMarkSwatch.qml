import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Chrome
import Qirfa.Quran.Chrome.Marks

// One mark colour: a circle of its solid colour; selected, a ring in the primary text colour
// outside it and a white check inside. Its name shows as a tooltip after 400 ms.
Item {
    id: swatch
    // { index, name, solid, label }
    property var entry: ({})
    property bool selected: false
    property real diameter: 22
    signal tapped()

    implicitWidth: diameter
    implicitHeight: diameter
    Accessible.role: Accessible.Button
    Accessible.name: entry.label || ""
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: swatch.tap()
    ToolTip.visible: area.containsMouse
    ToolTip.delay: AyahMarkSwatchSet.tooltipDelayMs
    ToolTip.text: entry.name || ""

    function tap() {
        ReaderChromeLayout.selectionClick()
        swatch.tapped()
    }

    Rectangle {
        objectName: "ring"
        anchors.centerIn: parent
        width: swatch.diameter + 4
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: AppColors.textPrimary
        opacity: swatch.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: swatch.entry.solid ? AppColors.chrome.tint(swatch.entry.solid) : "transparent"
    }
    FaIcon {
        objectName: "check"
        anchors.centerIn: parent
        glyph: AyahMarkSwatchSet.checkGlyph
        size: swatch.diameter * 0.48
        color: "white"
        opacity: swatch.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: swatch.tap()
    }
}
