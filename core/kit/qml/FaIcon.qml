import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One glyph of the icon font centred in a square, never mirrored: the box side is `size`,
// else the ambient IconThemeScope size, else 14. Shadows: [{color, dx, dy}], sharp copies;
// `blurShadow` ({color, blur, dx, dy}): one soft shadow of the glyph's own shape.
Item {
    id: icon
    property int glyph: 0
    property bool regular: false
    property real size: 0
    property color color: "transparent"
    property var shadows: []
    property var blurShadow: null

    readonly property real side: size > 0 ? size : (IconThemeScope.size > 0 ? IconThemeScope.size : 14)
    readonly property color effectiveColor: color.a > 0 ? color
        : (IconThemeScope.color.valid ? IconThemeScope.color : AppColors.textPrimary)
    readonly property string glyphText: glyph > 0 ? String.fromCodePoint(glyph) : ""

    implicitWidth: side
    implicitHeight: side
    // Mirroring moves items, not glyphs: the centred glyph draws the same in both directions.
    Accessible.ignored: true

    GlyphShadow {
        objectName: "glyphShadow"
        visible: !!icon.blurShadow
        anchors.centerIn: parent
        width: icon.side + 2 * padding
        height: icon.side + 2 * padding
        glyph: icon.blurShadow ? icon.glyph : 0
        family: icon.regular ? FaFont.regularFamily : FaFont.solidFamily
        styleName: icon.regular ? "Regular" : "Solid"
        pixelSize: icon.side
        color: icon.blurShadow ? icon.blurShadow.color : "transparent"
        blur: icon.blurShadow ? (icon.blurShadow.blur || 0) : 0
        dx: icon.blurShadow ? (icon.blurShadow.dx || 0) : 0
        dy: icon.blurShadow ? (icon.blurShadow.dy || 0) : 0
    }
    Repeater {
        model: icon.shadows
        delegate: Text {
            required property var modelData
            x: (icon.width - icon.side) / 2 + (modelData.dx || 0)
            y: (icon.height - icon.side) / 2 + (modelData.dy || 0)
            width: icon.side
            height: icon.side
            text: icon.glyphText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: icon.regular ? FaFont.regularFamily : FaFont.solidFamily
            font.styleName: icon.regular ? "Regular" : "Solid"
            font.pixelSize: icon.side
            color: modelData.color
        }
    }
    Text {
        id: glyphView
        anchors.centerIn: parent
        width: icon.side
        height: icon.side
        text: icon.glyphText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: icon.regular ? FaFont.regularFamily : FaFont.solidFamily
        font.styleName: icon.regular ? "Regular" : "Solid"
        font.pixelSize: icon.side
        color: icon.effectiveColor
    }
}
