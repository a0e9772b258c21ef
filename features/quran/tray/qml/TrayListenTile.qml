import QtQuick

// A tap area that shrinks its content to 0.96 while pressed and springs back when released.
Item {
    id: tile
    property var onTap: null
    default property alias content: holder.data
    readonly property bool pressed: area.pressed && typeof onTap === "function"
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        scale: tile.pressed ? 0.96 : 1
        Behavior on scale {
            NumberAnimation {
                duration: tile.pressed ? 90 : 240
                easing.type: tile.pressed ? Easing.OutQuad : Easing.OutBack
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: typeof tile.onTap === "function"
        onClicked: tile.onTap()
    }
}
