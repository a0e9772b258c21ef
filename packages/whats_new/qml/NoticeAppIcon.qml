import QtQuick
import Qt5Compat.GraphicalEffects
import Qirfa.WhatsNew

// The application's icon in a rounded tile with a soft shadow, centred at the top of a sheet.
Item {
    id: tile
    property WhatsNewTheme theme: null
    // The rounding and the shadow need shaders; the software renderer shows the plain icon.
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
    width: parent ? parent.width : 84
    height: 84
    Accessible.ignored: true

    Item {
        id: box
        width: 76
        height: 76
        anchors.centerIn: parent
        Rectangle {
            id: shadowShape
            anchors.fill: parent
            radius: 20
            color: tile.theme ? tile.theme.accent : "gray"
            visible: false
        }
        DropShadow {
            visible: tile.shaders
            anchors.fill: shadowShape
            source: shadowShape
            radius: 14
            samples: 29
            verticalOffset: 4
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        Image {
            id: icon
            anchors.fill: parent
            source: tile.theme ? tile.theme.appIcon : ""
            sourceSize: Qt.size(152, 152)
            fillMode: Image.PreserveAspectCrop
            smooth: true
            visible: !tile.shaders
        }
        OpacityMask {
            visible: tile.shaders
            anchors.fill: parent
            source: icon
            maskSource: Rectangle { width: box.width; height: box.height; radius: 20 }
        }
    }
}
