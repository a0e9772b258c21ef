import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranShell

// One destination of the floating rail: its glyph (a little larger while selected), a gap and
// its label on one line, shrunk to fit; one opaque tap target and one accessible button.
Item {
    id: item

    property int glyph: 0
    property bool regular: false
    property string label: ""
    property bool selected: false
    property color ink: AppColors.textPrimary
    // The rail's geometry, for its sizes and timings.
    property FloatingRailGeometry metrics
    signal tapped()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: item.tapped()

    Column {
        anchors.centerIn: parent
        spacing: item.metrics.labelGap

        FaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: item.glyph
            regular: item.regular
            size: item.metrics.glyphSize
            color: item.ink
            scale: item.selected ? item.metrics.selectedGlyphScale : 1
            Behavior on scale {
                NumberAnimation { duration: item.metrics.glyphScaleMs; easing.type: Easing.OutCubic }
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: item.width - 2 * item.metrics.labelSideInset
            height: font.pixelSize + 2
            text: item.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            lineHeight: 1.0
            color: item.ink
            font.family: AppTheme.current.font.family
            // Whole pixels: the label's 10.5 rounds up.
            font.pixelSize: Math.round(item.metrics.labelSize)
            font.weight: item.selected ? 800 : 600
            Accessible.ignored: true
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: item.tapped()
    }
}
