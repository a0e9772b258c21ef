import QtQuick
import Qt5Compat.GraphicalEffects
import Qirfa.WhatsNew

// The application's icon in a rounded tile with a soft shadow, centred at the top of a sheet.
// The rounding and the shadow need shaders: the software renderer shows the plain icon, and
// makes none of the effects. The icon stays out of the shared image cache, which would hold
// its texture past the window.
Item {
    id: tile
    property WhatsNewTheme theme: null
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property url source: theme ? theme.appIcon : ""
    width: parent ? parent.width : 84
    height: 84
    Accessible.ignored: true

    Loader {
        width: 76
        height: 76
        anchors.centerIn: parent
        sourceComponent: tile.shaders ? rounded : plain
    }
    Component {
        id: plain
        Image {
            source: tile.source
            sourceSize: Qt.size(152, 152)
            fillMode: Image.PreserveAspectCrop
            smooth: true
            cache: false
        }
    }
    Component {
        id: rounded
        Item {
            id: box
            Rectangle {
                id: shadowShape
                anchors.fill: parent
                radius: 20
                color: tile.theme ? tile.theme.accent : "gray"
                visible: false
            }
            DropShadow {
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
                source: tile.source
                sourceSize: Qt.size(152, 152)
                fillMode: Image.PreserveAspectCrop
                smooth: true
                cache: false
                visible: false
            }
            OpacityMask {
                anchors.fill: parent
                source: icon
                maskSource: Rectangle { width: box.width; height: box.height; radius: 20 }
            }
        }
    }
}
