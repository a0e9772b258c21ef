import QtQuick
import Qirfa.Theme

// One icon-font glyph, centred in a square of `size`; nothing while the icon font is missing.
Item {
    id: root
    property int glyph: 0
    property bool regular: false
    property real size: 16
    property color color: AppColors.textPrimary
    readonly property string family: "Font Awesome 6 Free"
    readonly property bool available: glyph > 0 && Qt.fontFamilies().indexOf(family) >= 0

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        visible: root.available
        text: root.glyph > 0 ? String.fromCodePoint(root.glyph) : ""
        textFormat: Text.PlainText
        font.family: root.family
        font.styleName: root.regular ? "Regular" : "Solid"
        font.pixelSize: root.size
        color: root.color
    }
}
