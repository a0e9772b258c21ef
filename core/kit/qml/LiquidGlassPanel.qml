import QtQuick
import Qirfa.Kit

// A panel as large as its content with a glass surface behind it (blur 20, superellipse).
Item {
    id: panel
    property real radius: 20
    property var tint: undefined
    property Item blurSource: null
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    GlassSurface {
        anchors.fill: parent
        radius: panel.radius
        blur: 20
        superellipse: true
        tint: panel.tint
        blurSource: panel.blurSource
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
