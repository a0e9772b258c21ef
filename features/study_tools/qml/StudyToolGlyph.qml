import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A study tool's icon: its Islamic glyph at 1.25 × the size when it has one, else its Font
// Awesome icon at the size (the book, U+F518, without a tool). `tool` is an entry of the hub's
// groups ({glyph, icon, iconRegular}).
Item {
    id: glyph
    property var tool: null
    property real size: 16
    property color color: AppColors.accent
    readonly property bool islamic: tool !== null && tool.glyph !== ""

    implicitWidth: islamic ? size * 1.25 : size
    implicitHeight: implicitWidth

    IslamiconView {
        anchors.centerIn: parent
        visible: glyph.islamic
        icon: glyph.islamic ? glyph.tool.glyph : ""
        size: glyph.size * 1.25
        color: glyph.color
    }
    FaIcon {
        objectName: "tool-font-icon"
        anchors.centerIn: parent
        visible: !glyph.islamic
        glyph: glyph.tool ? glyph.tool.icon : 0xF518
        regular: glyph.tool ? glyph.tool.iconRegular : false
        size: glyph.size
        color: glyph.color
    }
}
