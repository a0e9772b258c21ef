import QtQuick
import QtQuick.Templates as T
import Qirfa.Theme
import Qirfa.Kit

// A button of a division card: radius 20 with a ripple, the glyph and one line of label
// (ellipsis), on the accent fill when primary, else on the card colour. Compact: label 13
// and an inset of 8 across, else 14 and 14; 13 above and below either way.
T.Button {
    id: button
    property int glyph: 0
    property string label: ""
    property bool primary: false
    property bool compact: false
    // The content centred, else at the start.
    property bool centred: true
    property real glyphGap: 8
    property real labelSize: compact ? 13 : 14
    readonly property color ink: primary ? AppColors.onAccentFill : AppColors.textPrimary

    horizontalPadding: compact ? 8 : 14
    verticalPadding: 13
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: label

    background: Rectangle {
        radius: 20
        color: button.primary ? AppColors.accentFill : AppColors.card
        border.width: button.primary ? 0 : 1
        border.color: AppColors.border
        KitRipple { radius: parent.radius; pressed: button.pressed }
    }
    // Placed by hand from the start (right) edge: the glyph, the gap, then the label, which
    // takes what room is left and elides.
    contentItem: Item {
        id: content
        implicitWidth: icon.width + button.glyphGap + labelText.implicitWidth
        implicitHeight: Math.max(icon.height, labelText.implicitHeight)
        readonly property real labelWidth: Math.max(0, Math.min(labelText.implicitWidth, width - icon.width - button.glyphGap))
        readonly property real used: icon.width + button.glyphGap + labelWidth
        readonly property real startEdge: button.centred ? (width + used) / 2 : width
        DivisionGlyph {
            id: icon
            x: content.startEdge - width
            anchors.verticalCenter: parent.verticalCenter
            code: button.glyph
            size: 14
            color: button.ink
        }
        Text {
            id: labelText
            x: icon.x - button.glyphGap - width
            width: content.labelWidth
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: button.ink
            font.family: AppTheme.current.font.family
            font.pixelSize: button.labelSize
            font.weight: Font.Bold
        }
    }
}
