import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Chrome.Marks

// The swatch row in a floating pill: the chrome's surface with a 1-wide border and a soft
// shadow, padded 10 by 9; swatches of 24.
Item {
    id: strip
    property int selected: -1
    property var pickAction: null
    readonly property alias swatches: swatches

    implicitWidth: swatches.implicitWidth + 20
    implicitHeight: swatches.implicitHeight + 18
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    SoftShadow {
        anchors.fill: parent
        anchors.margins: -24
        shapeMargin: 24
        radius: height / 2
        outsideOnly: true
        layers: [{ color: Qt.rgba(0, 0, 0, AppColors.isDark ? 0.34 : 0.14), blur: 16, dx: 0, dy: 6 }]
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
    }
    AyahMarkSwatches {
        id: swatches
        x: 10
        y: 9
        size: 24
        selected: strip.selected
        pickAction: strip.pickAction
    }
}
